#pragma once

#include <QString>
#include <QStringList>

class QLabel;
class QWidget;

// Pieces shared by the return windows of every layout.

// The page's content on a white background in a scroll area, for a tab.
QWidget *PaginaDesplazable(QWidget *Contenido);

// The large caption of a page the form keeps but never shows.
QLabel *AvisoPaginaDesactivada(QWidget *Padre);

// The lines of the activity-key lists: the text shown, a tab, the key; E)
// takes three lines.
const QStringList &ItemsClaveActividad();
// The key of a line of those lists; empty when no line is chosen.
QString ClaveDeIndice(int Indice);
