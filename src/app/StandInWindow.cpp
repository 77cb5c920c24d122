/*
 * Gives a window whose work is not done yet a placeholder face: the title is set, shown again as a
 * centred 14-point bold caption, then a centred line saying the window is not available in this
 * version, with a stretch below keeping both at the top.
 */
#include "app/StandInWindow.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

void buildStandInWindow(QWidget *window, const QString &title)
{
    window->setWindowTitle(title);
    auto *layout = new QVBoxLayout(window);
    auto *caption = new QLabel(title, window);
    QFont font = caption->font();
    font.setPointSize(14);
    font.setBold(true);
    caption->setFont(font);
    layout->addWidget(caption, 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(QStringLiteral("Esta ventana todavía no está disponible en esta versión."), window),
                      0, Qt::AlignHCenter);
    layout->addStretch();
}
