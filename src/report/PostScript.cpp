#include "PostScript.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

#include <zlib.h>

#include "Clock.h"
#include "Error.h"
#include "SafeFile.h"

namespace tarvisco {

namespace {

// Far above any picture a report shows; a stream that inflates to more is damaged.
constexpr std::size_t MaxImageBytes = 16u << 20;

// A report is a few hundred kilobytes: it is kept here whole and goes to its
// file at the end, under a name no other report holds.
struct Output {
    // The name asked for; a taken one gets "-2", "-3", ...
    Output(const std::filesystem::path& folder, const std::string& name) : file(folder, name) {}
    NewFileInFolder file;
    std::string text;
};

// The one open document, or none.
std::unique_ptr<Output>& Current() {
    static std::unique_ptr<Output> output;
    return output;
}

const char* const Prologue[] = {
    "% --- Macro Definitions ---",
    "/textheight { gsave 0 0 moveto (H\xCDpg) true charpath pathbbox exch pop 3 -1 roll pop exch sub grestore } "
    "bind def",
    "/supershow { textheight /ssbfntsize exch def currentfont /ssbfntbase exch def currentpoint ssbfntsize 0.5 mul "
    "add moveto currentfont 0.7 scalefont setfont show currentpoint ssbfntsize 0.5 mul sub moveto ssbfntbase setfont "
    "} bind def",
    "/subshow { textheight /ssbfntsize exch def currentfont /ssbfntbase exch def currentpoint ssbfntsize 0.33 mul "
    "sub moveto currentfont 0.7 scalefont setfont show currentpoint ssbfntsize 0.33 mul add moveto ssbfntbase "
    "setfont } bind def",
    "/symshow { currentfont exch /Symbol findfont textheight scalefont setfont glyphshow setfont } bind def",
    "/beginsub { currentfont 0.7 scalefont setfont textheight /ssbfntsize exch def currentpoint ssbfntsize 0.33 mul "
    "sub moveto } bind def",
    "/endsub { currentfont 1 0.7 div scalefont setfont\tcurrentpoint ssbfntsize 0.33 mul add moveto } bind def",
    "/beginsup { currentfont 0.7 scalefont setfont textheight /ssbfntsize exch def currentpoint ssbfntsize 0.5 mul "
    "add moveto } bind def",
    "/endsup { currentfont 1 0.7 div scalefont setfont\tcurrentpoint ssbfntsize 0.5 mul sub moveto } bind def",
    "/font { /currentfontsize exch def /currentfontname exch def currentfontname findfont currentfontsize "
    "scalefont setfont } bind def",
    "/nonapproxequal { currentpoint /approxequal symshow currentpoint 4 2 roll textheight 0.07 mul sub exch "
    "textheight 0.2 mul add exch moveto /fraction symshow moveto } bind def",
    "% --- Page Settings ---",
    "<< /PageSize [595 842] >> setpagedevice",
};

std::string CreationDate(const std::tm& t) {
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int day = t.tm_wday >= 0 && t.tm_wday < 7 ? t.tm_wday : 0;
    const int month = t.tm_mon >= 0 && t.tm_mon < 12 ? t.tm_mon : 0;
    return std::string(days[day]) + " " + months[month] + " " + std::to_string(t.tm_mday) + " " +
           std::to_string(t.tm_hour) + ":" + std::to_string(t.tm_min) + ":" + std::to_string(t.tm_sec) + " " +
           std::to_string(t.tm_year + 1900);
}

// Reads one zlib stream (with header) from a file, a block of bytes at a time.
class ZlibReader {
public:
    explicit ZlibReader(const std::string& fileName) : fileName_(fileName), file_(fileName, std::ios::binary) {
        if (!file_) throw Error("Unable to open file \"" + fileName + "\"");
        if (inflateInit(&zs_) != Z_OK) throw Error("Unable to start decompressing \"" + fileName + "\"");
    }
    ~ZlibReader() { inflateEnd(&zs_); }
    ZlibReader(const ZlibReader&) = delete;
    ZlibReader& operator=(const ZlibReader&) = delete;

    // Fills up to size bytes; fewer only at the end of the stream.
    std::size_t Read(unsigned char* out, std::size_t size) {
        zs_.next_out = out;
        zs_.avail_out = static_cast<uInt>(size);
        while (zs_.avail_out > 0 && !finished_) {
            if (zs_.avail_in == 0) {
                file_.read(reinterpret_cast<char*>(input_), sizeof input_);
                zs_.next_in = input_;
                zs_.avail_in = static_cast<uInt>(file_.gcount());
                if (zs_.avail_in == 0) Fail("the data end before the compressed stream does");
            }
            const int rc = inflate(&zs_, Z_NO_FLUSH);
            if (rc == Z_STREAM_END)
                finished_ = true;
            else if (rc != Z_OK)
                Fail(zs_.msg != nullptr ? zs_.msg : zError(rc));
        }
        return size - zs_.avail_out;
    }

private:
    [[noreturn]] void Fail(const std::string& why) const {
        throw Error("Invalid compressed data in \"" + fileName_ + "\": " + why);
    }

    std::string fileName_;
    std::ifstream file_;
    z_stream zs_{};
    unsigned char input_[16384];
    bool finished_ = false;
};

} // namespace

void PsCreateFile(const std::string& path) {
    auto& current = Current();
    // A report left unfinished by a stopped calculation is no report: nothing of it stays.
    current.reset();
    const std::filesystem::path full(path);
    const std::filesystem::path folder = full.parent_path().empty() ? "." : full.parent_path();
    auto output = std::make_unique<Output>(folder, full.filename().string());
    output->text.reserve(1 << 16);
    current = std::move(output);
}

bool PsDocumentOpen() { return Current() != nullptr; }

void PsWriteLine(const std::string& text) {
    auto& current = Current();
    if (!current) return;
    current->text += text;
    if (text.empty() || text.back() != '\n') current->text += "\r\n";
}

void PsBeginDocument(const std::string& creator, const std::string& title) {
    if (!PsDocumentOpen()) return;
    const std::tm now = detail::ReportMoment();
    PsWriteLine("%!PS-Adobe-2.0");
    PsWriteLine("%%Creator: " + creator);
    PsWriteLine("%%Title: " + title);
    PsWriteLine("%%CreationDate: " + CreationDate(now));
    PsWriteLine("%%PageOrder: Ascend");
    PsWriteLine("%%DocumentPaperSizes: a4");
    PsWriteLine("%%EndComments");
    for (const char* line : Prologue) PsWriteLine(line);
    PsWriteLine("% --- Document Output ---");
}

void PsSetLineWidth(double width) { PsWriteLine(PsNumber(width) + " setlinewidth"); }

void PsRectangle(double x1, double y1, double x2, double y2) {
    auto point = [](double x, double y, const char* op) { return PsNumber(x) + " " + PsNumber(y) + " " + op; };
    PsWriteLine("newpath");
    PsWriteLine(point(x1, y1, "moveto"));
    PsWriteLine(point(x2, y1, "lineto"));
    PsWriteLine(point(x2, y2, "lineto"));
    PsWriteLine(point(x1, y2, "lineto"));
    PsWriteLine("closepath");
    PsWriteLine("stroke");
}

void PsSetFont(const std::string& fontName, double size) {
    PsWriteLine("/" + fontName + " " + PsNumber(size) + " font");
}

namespace {

// The image lines of a picture file, ready to write. Every report shows the same
// logos, so the lines are kept while the file stays the same.
struct EncodedImage {
    std::string fileName;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    std::string lines;
};

std::string EncodeHexLines(const std::string& fileName) {
    // The whole picture is inflated before a line is written, so a damaged file
    // raises its error without leaving an unterminated hex string behind.
    std::vector<unsigned char> picture;
    {
        ZlibReader reader(fileName);
        constexpr std::size_t blockBytes = 65536;
        std::size_t got = 0;
        do {
            if (picture.size() >= MaxImageBytes)
                throw Error("Invalid compressed data in \"" + fileName + "\": the picture exceeds " +
                            std::to_string(MaxImageBytes) + " bytes");
            const std::size_t at = picture.size();
            picture.resize(at + blockBytes);
            got = reader.Read(picture.data() + at, blockBytes);
            picture.resize(at + got);
        } while (got == blockBytes);
    }
    static const char digits[] = "0123456789abcdef";
    constexpr std::size_t lineBytes = 160;
    std::string lines;
    lines.resize(picture.size() * 3 + (picture.size() / lineBytes + 1) * 2);
    char* out = lines.data();
    for (std::size_t i = 0; i < picture.size(); ++i) {
        *out++ = digits[picture[i] >> 4];
        *out++ = digits[picture[i] & 0x0F];
        *out++ = ' ';
        if ((i + 1) % lineBytes == 0 || i + 1 == picture.size()) {
            *out++ = '\r';
            *out++ = '\n';
        }
    }
    lines.resize(static_cast<std::size_t>(out - lines.data()));
    return lines;
}

} // namespace

bool PsDefineHexImage(const std::string& fileName, const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!PsDocumentOpen() || !fs::is_regular_file(fileName, ec)) return false;
    static EncodedImage cache;
    const std::uintmax_t size = fs::file_size(fileName, ec);
    const fs::file_time_type modified = ec ? fs::file_time_type{} : fs::last_write_time(fileName, ec);
    if (ec || cache.fileName != fileName || cache.size != size || cache.modified != modified) {
        cache = EncodedImage{};
        std::string lines = EncodeHexLines(fileName);
        // A file whose size or time cannot be read is encoded again next time.
        cache = EncodedImage{ec ? std::string() : fileName, size, modified, std::move(lines)};
    }
    PsWriteLine("/" + name + " <");
    // The lines end in LF already, so they go out as they are.
    if (!cache.lines.empty()) PsWriteLine(cache.lines);
    PsWriteLine("> def");
    return true;
}

void PsShowPage() { PsWriteLine("showpage"); }

std::string PsEndDocument() {
    auto& current = Current();
    if (!current) return {};
    PsWriteLine("%%Trailer");
    PsWriteLine("%%EOF");
    std::unique_ptr<Output> output = std::move(current);
    return output->file.Publish(output->text).string();
}

void PsDiscardDocument() { Current().reset(); }

std::string PsNumber(double value) {
    if (!std::isfinite(value)) return "0";
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 5);
    if (ec != std::errc()) return "0";
    std::string text(buffer, end);
    // "#.#####": drop trailing zeros, then a bare decimal point.
    const auto dot = text.find('.');
    if (dot != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

double MmToPt(double millimetres) { return millimetres / 25.4 * 72; }

const std::array<std::string, 256>& GlyphNames() {
    static const std::array<std::string, 256> names = [] {
        std::array<std::string, 256> table;
        table.fill("lozenge");
        const std::pair<unsigned char, const char*> letters[] = {
            {0x8A, "Scaron"}, {0x8D, "Tcaron"}, {0x8E, "Zcaron"},    {0x9A, "scaron"}, {0x9D, "tcaron"},
            {0x9E, "zcaron"}, {0xC1, "Aacute"}, {0xC4, "Adieresis"}, {0xC6, "Cacute"}, {0xC7, "Ccedilla"},
            {0xC8, "Ccaron"}, {0xC9, "Eacute"}, {0xCC, "Ecaron"},    {0xCD, "Iacute"}, {0xCF, "Dcaron"},
            {0xD2, "Ncaron"}, {0xD3, "Oacute"}, {0xD8, "Rcaron"},    {0xD9, "Uring"},  {0xDA, "Uacute"},
            {0xDD, "Yacute"}, {0xE1, "aacute"}, {0xE8, "ccaron"},    {0xE9, "eacute"}, {0xEC, "ecaron"},
            {0xED, "iacute"}, {0xEF, "dcaron"}, {0xF2, "ncaron"},    {0xF3, "oacute"}, {0xF8, "rcaron"},
            {0xF9, "uring"},  {0xFA, "uacute"}, {0xFD, "yacute"},
        };
        for (const auto& [byte, name] : letters) table[byte] = name;
        return table;
    }();
    return names;
}

} // namespace tarvisco
