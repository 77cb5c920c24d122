#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// A box that does not apply is grey and takes no input; an available one
// is white.
inline const QColor ColorNoDisponible(0xE9, 0xE6, 0xE2); // 14870249
inline const QColor ColorDisponible(Qt::white);

// Disabled rather than read-only, since the data-aware edits set their own
// read-only state from the dataset; the text keeps the box's own colour
// (black unless the box has another) to be read.
inline void PintarDisponible(QWidget *Control, bool Disponible)
{
    QPalette paleta = Control->palette();
    paleta.setColor(QPalette::Base, Disponible ? ColorDisponible : ColorNoDisponible);
    paleta.setColor(QPalette::Disabled, QPalette::Base, ColorNoDisponible);
    paleta.setColor(QPalette::Disabled, QPalette::Text, paleta.color(QPalette::Active, QPalette::Text));
    Control->setPalette(paleta);
    Control->setEnabled(Disponible);
}

// An amount in red (a negative result) or in the boxes' maroon.
inline void PintarEnRojo(QWidget *Control, bool Rojo)
{
    QPalette paleta = Control->palette();
    const QColor color = Rojo ? QColor(Qt::red) : QColor(0x80, 0, 0);
    paleta.setColor(QPalette::Text, color);
    paleta.setColor(QPalette::Disabled, QPalette::Text, color);
    Control->setPalette(paleta);
}
