#pragma once

#include <QString>
#include <QStringList>

class QLabel;
class QTabWidget;
class QWidget;

// Pieces shared by the return windows of every layout.

// The page's content on a white background in a scroll area, for a tab.
QWidget *PaginaDesplazable(QWidget *Contenido);

// Keeps a page of the window out of reach: its tab hidden and disabled, so
// that neither a click, the tab bar's keys nor Ctrl+Tab and Ctrl+Shift+Tab
// select it (a hidden tab alone is still selected by Ctrl+Tab).
void OcultarPagina(QTabWidget *Paginas, int Indice);

// A box's caption for a notice: the text it shows when empty, or else the
// label before the edit on its row, quoted, and the title of its group in
// brackets ("\"Teléfono\" (Representante)", "\"Notaría\" de la fila 2 de
// \"Por poder,\" (Firma)"); empty when there is neither.
QString RotuloDeEdit(const QWidget *Edit);

// The large caption of a page the form keeps but never shows.
QLabel *AvisoPaginaDesactivada(QWidget *Padre);

// The lines of the activity-key lists: the text shown, a tab, the key; E)
// takes three lines.
const QStringList &ItemsClaveActividad();
// The key of a line of those lists; empty when no line is chosen.
QString ClaveDeIndice(int Indice);

// The number the form prints beside a box of the pro-rata rows of page 7:
// row Fila (1 to 5), part Parte (0 the CNAE to 4 the percentage), boxes
// 114 to 138.
QLabel *NumeroCasillaProrrata(QWidget *Padre, int Fila, int Parte);
