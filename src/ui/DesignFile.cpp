#include "DesignFile.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

#include "Inputs.h"

namespace tarvisco {

const std::vector<std::string>& DesignKeys() {
    using namespace controls;
    static const std::vector<std::string> keys = {
        ShaftDiameterEdit,
        BearingLengthEdit,
        ShaftRoughnessCombo,
        BearingRoughnessCombo,
        HoleImpositionPrecisionCombo,
        ShaftImpositionPrecisionCombo,
        ExtLoadEdit,
        RevolutionsEdit,
        RevPerMinEdit,
        LubricationMeanCombo,
        OilTypeCombo,
        InputPressureEdit,
        InputTemperatureEdit,
        ExpectedOutputTemperatureEdit,
        ViscosityEdit,
        DensityEdit,
        OilTempEdit,
        SecondViscosityEdit,
        SecondTempEdit,
    };
    return keys;
}

std::optional<DesignValues> ReadDesignFile(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return std::nullopt;
    }
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    DesignValues design;
    bool inInput = false, sawInput = false;
    const QStringList lines = text.split('\n');
    for (int number = 1; number <= lines.size(); ++number) {
        const QString line = lines[number - 1].trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            inInput = line.mid(1, line.size() - 2).trimmed() == QLatin1String("input");
            sawInput = sawInput || inInput;
            continue;
        }
        if (!inInput) continue;
        const qsizetype equals = line.indexOf('=');
        const std::string key = (equals < 0 ? line : line.left(equals)).trimmed().toStdString();
        const auto& keys = DesignKeys();
        if (equals < 0 || std::find(keys.begin(), keys.end(), key) == keys.end()) {
            design.unknownKeys << QStringLiteral("%1: %2").arg(number).arg(QString::fromStdString(key));
            continue;
        }
        const std::string value = line.mid(equals + 1).trimmed().toStdString();
        // A key given twice: the later line wins, as in the calculator.
        const auto same = std::find_if(design.values.begin(), design.values.end(),
                                       [&](const auto& entry) { return entry.first == key; });
        if (same != design.values.end())
            same->second = value;
        else
            design.values.emplace_back(key, value);
    }
    if (!sawInput) {
        error = QStringLiteral("no [input] section");
        return std::nullopt;
    }
    return design;
}

bool WriteDesignFile(const QString& path, const std::vector<std::pair<std::string, std::string>>& values,
                     QString& error) {
    QByteArray text = "; A journal bearing design of Tarvisco; tarvisco-calc computes it from this file too.\n"
                      "[input]\n";
    for (const auto& [key, value] : values) {
        // One line per value: a line break typed into an edit must not start a new key.
        QString oneLine = QString::fromStdString(value);
        oneLine.replace('\r', ' ').replace('\n', ' ');
        text += QByteArray::fromStdString(key) + '=' + oneLine.toUtf8() + '\n';
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace tarvisco
