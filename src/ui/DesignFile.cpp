#include "DesignFile.h"

#include <QSaveFile>
#include <algorithm>
#include <filesystem>

#include "InputFile.h"
#include "InputTable.h"
#include "SafeFile.h"

namespace tarvisco {

const std::vector<std::string>& DesignKeys() { return InputComponents(); }

std::optional<DesignValues> ReadDesignFile(const QString& path, QString& error) {
    InputFileContents contents;
    try {
        contents = ReadInputFileContents(std::filesystem::path(path.toStdString()));
    } catch (const std::exception& failure) {
        error = QString::fromStdString(failure.what());
        return std::nullopt;
    }
    DesignValues design;
    design.oilStateFound = contents.inputs.OilStateFound();
    const auto& given = contents.inputs.Values();
    for (const std::string& key : DesignKeys())
        if (const auto it = given.find(key); it != given.end()) design.values.emplace_back(key, it->second.text);
    // Named, never silently dropped; but a file of thousands of them is no design.
    constexpr std::size_t Shown = 10;
    for (std::size_t i = 0; i < std::min(Shown, contents.unknown.size()); ++i)
        design.unknownKeys << QStringLiteral("%1: %2")
                                  .arg(contents.unknown[i].line)
                                  .arg(QString::fromStdString(Shortened(contents.unknown[i].key)));
    if (contents.unknown.size() > Shown)
        design.unknownKeys << QStringLiteral("… (%1)").arg(contents.unknown.size() - Shown);
    return design;
}

bool WriteDesignFile(const QString& path, const std::vector<std::pair<std::string, std::string>>& values,
                     QString& error, bool oilStateFound) {
    QByteArray text = "; A journal bearing design of Tarvisco; tarvisco-calc computes it from this file too.\n"
                      "[input]\n";
    for (const auto& [key, value] : values) {
        // One line per value: a line break typed into an edit must not start a new key.
        QString oneLine = QString::fromStdString(value);
        oneLine.replace('\r', ' ').replace('\n', ' ');
        text += QByteArray::fromStdString(key) + '=' + oneLine.toUtf8() + '\n';
    }
    if (oilStateFound)
        text += "\n[design]\n; The oil's data above are its state at the operating temperature found.\n" +
                QByteArray(design_keys::OilState) + '=' + design_keys::OilStateFound + '\n';
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace tarvisco
