/*
 * Helpers that the return windows share to build and describe their pages. The builders hand back
 * Qt widgets owned through their parents, apart from the scroll area, which the caller's tab
 * widget adopts. RotuloDeEdit names a box from where its edit sits: its placeholder, labels found
 * through its parent's layout, and the nearest titled group box. The activity-key lines carry
 * their key after a tab, and ClaveDeIndice reads it back by list index.
 */
#include "modelo390/PaginasModelo390.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>

QWidget *PaginaDesplazable(QWidget *Contenido)
{
    // The scroll area is created without a parent and is adopted when added to a tab.
    // widgetResizable makes the content follow the area's width, so captions that wrap reflow.
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Without autoFillBackground the white Window colour would not be painted behind the content.
    Contenido->setAutoFillBackground(true);
    QPalette fondo = Contenido->palette();
    fondo.setColor(QPalette::Window, Qt::white);
    Contenido->setPalette(fondo);
    scroll->setWidget(Contenido);
    return scroll;
}

void OcultarPagina(QTabWidget *Paginas, int Indice)
{
    Paginas->setTabVisible(Indice, false);
    // The tab alone: the page keeps its controls working for its own code.
    Paginas->tabBar()->setTabEnabled(Indice, false);
}

QLabel *AvisoPaginaDesactivada(QWidget *Padre)
{
    auto *aviso = new QLabel(QStringLiteral("P Á G I N A   D E S A C T I V A D A"), Padre);
    aviso->setAlignment(Qt::AlignCenter);
    QFont grande = aviso->font();
    grande.setPointSize(28);
    grande.setBold(true);
    aviso->setFont(grande);
    return aviso;
}

const QStringList &ItemsClaveActividad()
{
    // Built on first use and kept for the rest of the program. The three lines of E) each end in
    // 5, so picking any of them gives the same key.
    static const QStringList items = {
        QStringLiteral("A) Actividades sujetas al impuesto sobre Actividades Económicas (Actividades Empresariales)\t1"),
        QStringLiteral("B) Actividades sujetas al Impuesto sobre Actividades Económicas (Activ. Profesionales y "
                       "Artísticas\t2"),
        QStringLiteral("C) Arrendadores de Locales de Negocios\t3"),
        QStringLiteral("D) Actividades Agrícolas, Ganaderas o Pesqueras, no sujetas al IAE\t4"),
        QStringLiteral("E) Sujetos Pasivos que no hayan iniciado la realización de entregas de bienes o\t5"),
        QStringLiteral("     prestaciones de servicios correspondientes a actividades empresariales o\t5"),
        QStringLiteral("     profesionales y no estén dados de alta en el IAE\t5"),
        QStringLiteral("F) Otras actividades no sujetas al IAE\t6"),
    };
    return items;
}

QString ClaveDeIndice(int Indice)
{
    const QStringList &items = ItemsClaveActividad();
    // Takes the text after the first tab. An index out of range, such as -1 for no choice, gives
    // an empty key. Example: index 5, the first F) line, gives "6".
    return Indice >= 0 && Indice < items.size() ? items.at(Indice).section(QLatin1Char('\t'), 1) : QString();
}

QLabel *NumeroCasillaProrrata(QWidget *Padre, int Fila, int Parte)
{
    // Five numbers per row from 114: row 1 part 0 gives 114, row 2 part 4 gives 114 + 5 + 4 = 123,
    // and row 5 part 4 gives 138.
    auto *numero = new QLabel(QString::number(114 + 5 * (Fila - 1) + Parte), Padre);
    numero->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    numero->setMinimumWidth(26);
    return numero;
}

QString RotuloDeEdit(const QWidget *Edit)
{
    if (!Edit)
        return {};
    auto *linea = qobject_cast<const QLineEdit *>(Edit);
    QString rotulo = linea ? linea->placeholderText().trimmed() : QString();
    // A box named by the text it shows when empty sits in a row of like
    // boxes: the row's caption and its number among those so captioned
    // ("Por poder," 2).
    QString enFila;
    const QWidget *padre = Edit->parentWidget();
    QLayout *disposicion = padre ? padre->layout() : nullptr;
    // i is -1 when the parent has no layout or the edit is not a direct item of it; the searches
    // below then find nothing.
    const int i = disposicion ? disposicion->indexOf(Edit) : -1;
    const auto etiqueta = [](QLayoutItem *Item) {
        auto *l = Item ? qobject_cast<QLabel *>(Item->widget()) : nullptr;
        return l ? l->text().trimmed() : QString();
    };
    if (auto *rejilla = qobject_cast<QGridLayout *>(disposicion); rejilla && i >= 0) {
        int fila = 0, columna = 0, filas = 0, columnas = 0;
        rejilla->getItemPosition(i, &fila, &columna, &filas, &columnas);
        // A placeholder-named box outside column 0 counts the rows from 0 to its own whose
        // column-0 label equals its row's. Example: rows 1 and 3 both captioned "Por poder," and
        // the box on row 3 give numero 2.
        if (!rotulo.isEmpty() && columna > 0) {
            const QString titulo = etiqueta(rejilla->itemAtPosition(fila, 0));
            int numero = 0;
            for (int f = 0; f <= fila && !titulo.isEmpty(); ++f)
                numero += etiqueta(rejilla->itemAtPosition(f, 0)) == titulo ? 1 : 0;
            if (!titulo.isEmpty())
                enFila = QStringLiteral(" de la fila %1 de \"%2\"").arg(numero).arg(titulo);
        }
        // With no placeholder, the caption is the nearest non-empty label to the left on the same
        // row.
        for (int c = columna - 1; c >= 0 && rotulo.isEmpty(); --c)
            rotulo = etiqueta(rejilla->itemAtPosition(fila, c));
        // A column of a table with no caption on its row: the column's
        // heading, and its row among those below it.
        if (rotulo.isEmpty() && fila > 0) {
            // A column without a heading of its own is the one before's
            // (the activity's key: its list, then its box).
            for (int c = columna; c >= 0 && rotulo.isEmpty(); --c)
                rotulo = etiqueta(rejilla->itemAtPosition(0, c));
            // Rows are counted from grid row 0, which holds the headings, so the first row of the
            // table is row 1.
            if (!rotulo.isEmpty())
                enFila = QStringLiteral(" de la fila %1").arg(fila);
        }
    } else {
        // In a layout that is not a grid, the nearest label before the edit in layout order gives
        // the caption.
        for (int k = i - 1; k >= 0 && rotulo.isEmpty(); --k)
            rotulo = etiqueta(disposicion->itemAt(k));
    }
    QString grupo;
    // Walks up from the parent. The first group box with a non-empty title wins, and an empty
    // title keeps the walk going.
    for (const QWidget *w = padre; w && grupo.isEmpty(); w = w->parentWidget())
        if (auto *g = qobject_cast<const QGroupBox *>(w))
            grupo = g->title().trimmed();
    // The quoted caption and row suffix come first, then the group in brackets, with a space
    // between them only when both are present.
    QString nombre = rotulo.isEmpty() ? QString() : QStringLiteral("\"%1\"%2").arg(rotulo, enFila);
    if (!grupo.isEmpty())
        nombre += (nombre.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("(%1)").arg(grupo);
    return nombre;
}
