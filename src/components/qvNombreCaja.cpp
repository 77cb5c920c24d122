/*
 * Finds the name a window shows for an input box. A cell inside a TqvDBGrid takes only its column
 * title. Any other box tries, in order: its own two labels, a buddy label, the label its layout
 * places beside or above it, its field's display label, and a line edit's placeholder. The first
 * non-empty result wins. Every candidate passes through limpio. SujetoCaja wraps the resulting
 * name into the phrase a notice begins with.
 */
#include "components/qvNombreCaja.h"

#include "components/qvControlDatos.h"
#include "components/qvDBGrid.h"
#include "platform/dataset/Field.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

// A caption as the user reads it: no accelerator mark, no closing colon.
QString limpio(QString Texto)
{
    // For example, "&Base Imponible: " becomes "Base Imponible: ", then is trimmed to "Base
    // Imponible:", and the colon is chopped to give "Base Imponible".
    Texto.remove(QLatin1Char('&'));
    Texto = Texto.trimmed();
    while (Texto.endsWith(QLatin1Char(':')))
        Texto.chop(1);
    return Texto.trimmed();
}

QString textoEtiqueta(const QWidget *W)
{
    const auto *l = qobject_cast<const QLabel *>(W);
    return l ? limpio(l->text()) : QString();
}

// The column's title of the grid whose cell Caja edits.
QString tituloColumna(const QWidget *Caja, const TqvDBGrid *Rejilla)
{
    const auto *control = dynamic_cast<const TqvControlDatos *>(Caja);
    const QString campo = control ? control->DataField() : QString();
    // Each entry of Selected() has the form "FIELD\tWIDTH\tTITLE". The field is compared ignoring
    // case, and the cleaned title of the first match is returned. A box that is not a
    // TqvControlDatos searches with an empty field name.
    for (const QString &columna : Rejilla->Selected()) {
        if (columna.section(QLatin1Char('\t'), 0, 0).compare(campo, Qt::CaseInsensitive) == 0)
            return limpio(columna.section(QLatin1Char('\t'), 2, 2));
    }
    return {};
}

// The layout, of those under Raiz, that holds the box itself.
QLayout *disposicionDe(QLayout *Raiz, const QWidget *Caja)
{
    // This is a depth-first search through nested layouts. A widget or spacer item has a null
    // layout(), which ends that branch at this check.
    if (!Raiz)
        return nullptr;
    if (Raiz->indexOf(const_cast<QWidget *>(Caja)) >= 0)
        return Raiz;
    for (int i = 0; i < Raiz->count(); ++i)
        if (QLayout *hallada = disposicionDe(Raiz->itemAt(i)->layout(), Caja))
            return hallada;
    return nullptr;
}

// The label that the window's layout puts before the box.
QString rotuloAlLado(const QWidget *Caja)
{
    const QWidget *padre = Caja->parentWidget();
    QLayout *disposicion = padre ? disposicionDe(padre->layout(), Caja) : nullptr;
    if (!disposicion)
        return {};
    // In a form layout, the row's label is taken directly, whatever its position.
    if (auto *formulario = qobject_cast<QFormLayout *>(disposicion))
        return textoEtiqueta(formulario->labelForField(const_cast<QWidget *>(Caja)));
    const int i = disposicion->indexOf(const_cast<QWidget *>(Caja));
    if (i < 0)
        return {};
    // In a grid layout, the same row is scanned leftwards for the nearest non-empty label,
    // skipping empty cells and widgets that are not labels. Only if none is found is the cell
    // directly above in the same column tried.
    if (auto *rejilla = qobject_cast<QGridLayout *>(disposicion)) {
        int fila = 0, columna = 0, filas = 0, columnas = 0;
        rejilla->getItemPosition(i, &fila, &columna, &filas, &columnas);
        for (int c = columna - 1; c >= 0; --c) {
            QLayoutItem *item = rejilla->itemAtPosition(fila, c);
            if (const QString t = textoEtiqueta(item ? item->widget() : nullptr); !t.isEmpty())
                return t;
        }
        // A caption above the box.
        QLayoutItem *encima = fila > 0 ? rejilla->itemAtPosition(fila - 1, columna) : nullptr;
        return textoEtiqueta(encima ? encima->widget() : nullptr);
    }
    // In a box layout, only the immediately preceding item counts, whichever direction the box
    // runs.
    if (qobject_cast<QBoxLayout *>(disposicion) && i > 0) {
        QLayoutItem *item = disposicion->itemAt(i - 1);
        return textoEtiqueta(item ? item->widget() : nullptr);
    }
    return {};
}

QString rotulo(const QWidget *Caja)
{
    const auto *control = dynamic_cast<const TqvControlDatos *>(Caja);
    if (control) {
        // A data control's own labels come first, Etiqueta1 before Etiqueta2.
        for (const QLabel *l : {control->Etiqueta1(), control->Etiqueta2()})
            if (const QString t = textoEtiqueta(l); !t.isEmpty())
                return t;
    }
    // Any label in the whole window whose buddy is this box is accepted.
    for (const QLabel *l : Caja->window()->findChildren<QLabel *>())
        if (l->buddy() == Caja && !textoEtiqueta(l).isEmpty())
            return textoEtiqueta(l);
    if (const QString t = rotuloAlLado(Caja); !t.isEmpty())
        return t;
    // A field's own title, when it has one.
    if (const ds::Field *campo = control ? control->Field() : nullptr;
        campo && campo->displayLabel() != campo->fieldName())
        return limpio(campo->displayLabel());
    if (const auto *linea = qobject_cast<const QLineEdit *>(Caja))
        return limpio(linea->placeholderText());
    return {};
}

const TqvDBGrid *rejillaDe(const QWidget *Caja)
{
    // Walks the ancestors up to, but not including, the window. Any TqvDBGrid among them means the
    // box is editing one of its cells.
    for (const QWidget *w = Caja->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (const auto *rejilla = qobject_cast<const TqvDBGrid *>(w))
            return rejilla;
    return nullptr;
}

} // namespace

QString NombreCaja(const QWidget *Caja)
{
    if (!Caja)
        return {};
    // A grid cell never falls back to its labels or placeholder: if no column title is found, the
    // name is empty.
    if (const TqvDBGrid *rejilla = rejillaDe(Caja))
        return tituloColumna(Caja, rejilla);
    return rotulo(Caja);
}

QString SujetoCaja(const QWidget *Caja)
{
    const QString nombre = NombreCaja(Caja);
    // For example, a grid cell whose column title is "Importe" gives La columna "Importe".
    if (Caja && rejillaDe(Caja))
        return nombre.isEmpty() ? QStringLiteral("Esta columna") : QStringLiteral("La columna \"%1\"").arg(nombre);
    if (nombre.isEmpty())
        return QStringLiteral("Esta casilla");
    // A box of the form by its number, as the notices of the returns name it.
    static const QRegularExpression numero(QStringLiteral("^[0-9]+$"));
    // A name made only of digits, such as "27", gives "La casilla 27" without quotes. Any other
    // name, such as "Nombre", is quoted.
    if (numero.match(nombre).hasMatch())
        return QStringLiteral("La casilla %1").arg(nombre);
    return QStringLiteral("La casilla \"%1\"").arg(nombre);
}
