#include "PlotsOption.h"

#include <QGuiApplication>

#include <CLI/CLI.hpp>
#include <memory>
#include <new>

#include "Model.h"
#include "Export.h"
#include "InstallationContext.h"

namespace tarvisco::cli {
namespace {

std::optional<std::string> Write(const std::filesystem::path& folder, const BearingInputs& state,
                                 const Installation& installation) {
    // Text on pictures needs a GUI application; headless it runs offscreen.
    std::unique_ptr<QGuiApplication> app;
    static int argc = 1;
    static char name[] = "tarvisco-calc";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    const figures::TextOf text = [&](const std::string& key) { return QString::fromStdString(installation.Text(key)); };
    const figures::Written written = figures::WriteFigures(QString::fromStdString(folder.string()), state, text,
                                                           installation.DecimalSeparator());
    if (written.error) return "--plots: " + written.error->toStdString();
    return std::nullopt;
}

} // namespace

void AddPlotsOption(CLI::App& app, std::string& folder) {
    app.add_option("--plots", folder,
                   "Also write the pictures of the analysis (the charts with their readings, the film, the speed and "
                   "load studies) as PNG and SVG into this existing folder");
}

std::optional<std::string> WritePlots(const std::filesystem::path& folder, const BearingInputs& state,
                                      const Installation& installation) {
    if (!std::filesystem::is_directory(folder)) return "--plots: " + folder.string() + ": no such folder";
    try {
        return Write(folder, state, installation);
    } catch (const std::bad_alloc&) {
        return std::string("--plots: not enough memory");
    } catch (const std::exception& error) {
        return std::string("--plots: ") + error.what();
    }
}

} // namespace tarvisco::cli
