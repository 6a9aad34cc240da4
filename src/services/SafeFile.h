#pragma once
// Reading and writing files that others may have planted or swapped: only
// regular files are read, and never without end; new files are made under a
// name nobody else holds, and a file is never left half written under its name.
#include <cstddef>
#include <filesystem>
#include <string>

#include "Status.h"

namespace tarvisco {

// What the program's own text files may weigh: the settings, the dictionary,
// the data document and the calculator's input files are a few kilobytes.
inline constexpr std::size_t MaxTextFileBytes = 4u << 20;
// A chart document carries its picture as hexadecimal text.
inline constexpr std::size_t MaxChartFileBytes = 32u << 20;

struct FileRead {
    enum class Outcome { Read, Missing, Refused };
    Outcome outcome = Outcome::Missing;
    std::string bytes;  // the whole file when Read
    std::string reason; // why it was refused ("not a regular file", "larger than 4 MB", an error text)
    bool ok() const { return outcome == Outcome::Read; }
};

// Reads a regular file of at most `limit` bytes. A FIFO, device or folder is
// refused without being waited on; a larger file is refused with the limit named.
FileRead ReadRegularFile(const std::filesystem::path& path, std::size_t limit);

// "4 MB" for a byte count that is a whole number of megabytes, else "N bytes".
std::string SizeText(std::size_t bytes);

// The text cut to about `maxBytes` (never inside a UTF-8 character) with "…"
// after it, so that a message echoing outside input stays short.
std::string Shortened(const std::string& text, std::size_t maxBytes = 80);

// A new file in a folder that takes its name only once it is complete. The
// bytes go to a temporary file created exclusively in the folder (so a link
// planted there is never followed); Publish gives it the first free name of
// `name`, `name-2`, `name-3`, ... (before the extension) without replacing
// anything. Whatever is not published is removed.
class NewFileInFolder {
public:
    // Raises Error "Unable to create file "<folder/name>": <why>" when the
    // temporary file cannot be created.
    NewFileInFolder(const std::filesystem::path& folder, const std::string& name);
    ~NewFileInFolder();
    NewFileInFolder(const NewFileInFolder&) = delete;
    NewFileInFolder& operator=(const NewFileInFolder&) = delete;

    // Writes, syncs and closes the file, then links it under the first free
    // name; returns the full path. Raises Error "Unable to write file
    // "<folder/name>": <why>" (and removes the file) when any of it fails.
    std::filesystem::path Publish(const std::string& bytes);
    // Removes the temporary file; nothing of it is left.
    void Discard();

private:
    std::filesystem::path folder_;
    std::string name_;
    std::filesystem::path temp_;
    int fd_ = -1;
};

// Replaces `target` (a link is followed to the file it names) with `bytes`:
// written to a temporary file created exclusively beside the real target and
// renamed over it, so that an interrupted save leaves the old file whole. An
// existing file keeps its permissions.
Status ReplaceFileContents(const std::filesystem::path& target, const std::string& bytes);

} // namespace tarvisco
