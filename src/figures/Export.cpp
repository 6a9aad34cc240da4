#include "Export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSvgGenerator>

#include "ChartCopies.h"
#include "Solve.h"

namespace tarvisco::figures {

QImage Render(const Figure& figure, double scale) {
    QImage image((figure.size * scale).expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter p(&image);
    figure.draw(p, QRectF(QPointF(0, 0), QSizeF(figure.size)));
    return image;
}

std::optional<QString> SavePng(const Figure& figure, const QString& path) {
    if (!Render(figure).save(path, "PNG")) return QStringLiteral("%1: cannot be written").arg(path);
    return std::nullopt;
}

std::optional<QString> SaveSvg(const Figure& figure, const QString& path) {
    // The generator says nothing when the file cannot be opened: try it first.
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly)) return QStringLiteral("%1: %2").arg(path, probe.errorString());
    probe.close();
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(figure.size);
    // the size is written in millimetres: at the CSS pixel's 96 per inch a browser shows it at its natural size
    svg.setResolution(96);
    svg.setViewBox(QRect(QPoint(0, 0), figure.size));
    svg.setTitle(figure.name);
    {
        QPainter p;
        if (!p.begin(&svg)) return QStringLiteral("%1: cannot be written").arg(path);
        figure.draw(p, QRectF(QPointF(0, 0), QSizeF(figure.size)));
    }
    if (QFileInfo(path).size() == 0) return QStringLiteral("%1: cannot be written").arg(path);
    return std::nullopt;
}

Written WriteFigures(const QString& folder, const BearingInputs& inputs, const TextOf& text, char separator) {
    Written out;
    if (!QFileInfo(folder).isDir()) {
        out.error = QStringLiteral("%1: no such folder").arg(folder);
        return out;
    }
    ChartReader& charts = GlobalCharts();
    const BearingSolution solution = Solve(inputs, charts);
    const TEmpiricalGraph* graphs[5] = {ChartSlot(Chart::LambdaSo), ChartSlot(Chart::LambdaFPsi),
                                        ChartSlot(Chart::LambdaQz), ChartSlot(Chart::LambdaQpO),
                                        ChartSlot(Chart::LambdaQpM)};
    std::vector<Figure> figures;
    for (const ChartMark& mark : ChartMarks(inputs, solution, charts, graphs))
        if (const TEmpiricalGraph* graph = graphs[static_cast<int>(mark.chart)]; graph && graph->HasPicture())
            figures.push_back(ChartFigure(*graph, mark, text, separator));
    const FilmView film = SolveFilm(inputs, solution);
    figures.push_back(FilmMapFigure(film, text, separator));
    figures.push_back(FilmMidplaneFigure(film, text, separator));
    figures.push_back(StudyFigure(SpeedStudy(inputs, charts), text, separator));
    figures.push_back(StudyFigure(LoadStudy(inputs, charts), text, separator));
    const QDir dir(folder);
    for (const Figure& figure : figures) {
        const QString png = dir.filePath(figure.name + ".png"), svg = dir.filePath(figure.name + ".svg");
        if ((out.error = SavePng(figure, png))) return out;
        out.files.push_back(png);
        if ((out.error = SaveSvg(figure, svg))) return out;
        out.files.push_back(svg);
    }
    return out;
}

} // namespace tarvisco::figures
