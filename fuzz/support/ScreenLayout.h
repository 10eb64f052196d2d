#pragma once
// For the fuzz targets of the text readers: lays a text read from a file out as the screens
// do, so that a field whose layout takes long is found as a timeout (run the fuzzer with
// -timeout). A front page's text box wraps at its width and breaks a word longer than a line
// anywhere; a word-wrapped label measures the text in its width.
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

namespace fuzzsupport {

inline void layOutAsScreens(const QString& text)
{
    static QGuiApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    static const QFont font(QStringLiteral("Liberation Sans"), 12);
    constexpr double kBoxWidth = 570, kLabelWidth = 400;   // pixels, as on the front pages

    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(kBoxWidth);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();

    const QFontMetricsF metrics(font);
    const QRectF label = metrics.boundingRect(QRectF(0, 0, kLabelWidth, 1e6), Qt::TextWordWrap, text);
    if (height < 0 || label.height() < 0)
        __builtin_trap();
}

} // namespace fuzzsupport
