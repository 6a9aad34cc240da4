#pragma once
#include <array>
#include <string>

namespace tarvisco {

// One A4 PostScript document at a time, written line by line (CR LF).
// Texts are single-byte Windows-1250. The document takes the path's name
// only when it is complete: until then it is a temporary file created
// exclusively in the path's folder.
void PsCreateFile(const std::string& path); // raises Error "Unable to create file "<path>": <why>"
void PsBeginDocument(const std::string& creator, const std::string& title);
void PsWriteLine(const std::string& text);
void PsSetLineWidth(double width);
void PsRectangle(double x1, double y1, double x2, double y2);
void PsSetFont(const std::string& fontName, double size);
// Returns true when the image definition was written (the file exists).
bool PsDefineHexImage(const std::string& fileName, const std::string& name);
void PsShowPage();
// Writes the trailer and gives the file its name, or, when that name is
// taken, the first free one of name-2, name-3, ... (an existing file is never
// replaced); returns the full path. Raises Error naming the file when it cannot
// be written (a full disk, a removed folder); nothing of it is then left.
std::string PsEndDocument();
// Drops the open document; nothing of it is left.
void PsDiscardDocument();
bool PsDocumentOpen();

std::string PsNumber(double value);
double MmToPt(double millimetres);

// Glyph names by Windows-1250 byte; "lozenge" for every byte without its own.
const std::array<std::string, 256>& GlyphNames();

} // namespace tarvisco
