// Page 1 of the 2011 return window: the yes/no boxes, the group number and
// the main activity are fields of the record; the other activities' rows
// and the three "Por poder," blocks are not kept. Page 7's five prorrata
// rows are kept in the record's "Pro" rows.
#include "modelo390/Modelo390_2011.h"

#include "app/Mayusculas.h"
#include "components/qvDBEdit.h"
#include "modelo390/ColoresModelo390.h"
#include "modelo390/PaginasModelo390.h"
#include "modelo390/engine/LimitesCasillas.h"
#include "modelo390/engine/MarcasModelo390_2012.h"
#include "modelo390/engine/ProrratasModelo390_2011.h"
#include "modelo390/engine/ProrratasModelo390_2012.h"
#include "platform/dataset/Field.h"
#include "platform/ui/EventGuard.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The fields a click on a yes/no box writes.
QStringList camposDeClick(const QString &Clave)
{
    // A click on either box of a pair writes both fields of the pair, so the record takes what the
    // rules left in the other box as well; a click on GrupoEntidades also writes every group key.
    if (Clave == QLatin1String("GrupoEntidades"))
        return QStringList{Clave} + MarcasModelo390_2012::ClavesGrupo();
    if (Clave == QLatin1String("Dominante") || Clave == QLatin1String("Dependiente"))
        return {QStringLiteral("Dominante"), QStringLiteral("Dependiente")};
    if (Clave.startsWith(QLatin1String("Art.6.5_")))
        return {QStringLiteral("Art.6.5_SI"), QStringLiteral("Art.6.5_NO")};
    if (Clave.startsWith(QLatin1String("UltAutoliquid_")))
        return {QStringLiteral("UltAutoliquid_SI"), QStringLiteral("UltAutoliquid_NO")};
    return {Clave};
}

} // namespace

// Builds a 22-wide bound edit on field Clave and registers it as a yes/no box. It is kept in
// m_marcas under its key, which is where marcaClick reads every answer from.
QLineEdit *TFormModelo390_2011::marca(QWidget *Padre, const QString &Clave, bool Escribible)
{
    TqvDBEdit *e = editCampo(Padre, QString(), Clave, 22);
    registrarMarca(e, Clave, Escribible);
    m_marcas.insert(Clave, e);
    return e;
}

// NumGrupo goes into m_marcas without registrarMarca. The click rules read it, but it is not a box
// that reacts to clicks itself.
QLineEdit *TFormModelo390_2011::editNumGrupo(QWidget *Padre)
{
    TqvDBEdit *e = editCampo(Padre, QString(), QStringLiteral("NumGrupo"), 80);
    m_marcas.insert(QStringLiteral("NumGrupo"), e);
    return e;
}

void TFormModelo390_2011::marcaClick(const QString &Clave)
{
    // Clave must be a key of m_marcas. A disabled box ignores the click.
    if (!m_marcas.value(Clave)->isEnabled())
        return;
    // The rules of a click read the boxes as they show (a typed answer
    // counts) and the record takes what they leave.
    MarcasModelo390_2012 marcas;
    // The answers are rebuilt from every box's shown text on each click, so a typed answer weighs
    // the same as a clicked one.
    for (auto it = m_marcas.constBegin(); it != m_marcas.constEnd(); ++it)
        marcas.asignar(it.key(), it.value()->text());
    marcas.Click(Clave);
    // The record is put into editing before the fields the click touched are written back.
    editarRegistro();
    // Only the fields camposDeClick names are written. For example, a click on Art.6.5_NO writes
    // Art.6.5_SI and Art.6.5_NO, and no other field.
    for (const QString &campo : camposDeClick(Clave))
        asignar(campo, marcas.texto(campo));

    // Each dependent box is opened or closed by whether the rules left its key active after the
    // click.
    if (Clave == QLatin1String("DecSustitutiva")) {
        PintarDisponible(qvDBEdit_Num_Decl_Anter, marcas.activa(QStringLiteral("JustDecAnterior")));
    } else if (Clave == QLatin1String("GrupoEntidades")) {
        for (const QString &c : MarcasModelo390_2012::ClavesGrupo())
            PintarDisponible(m_marcas.value(c), marcas.activa(c));
    } else if (Clave == QLatin1String("Dependiente") ||
               (Clave == QLatin1String("Dominante") && marcas.texto(Clave) == QLatin1String("X"))) {
        PintarDisponible(qvDBEdit_Nif_Dominante, marcas.activa(QStringLiteral("NIFEntidadDominante")));
    }
}

QWidget *TFormModelo390_2011::construirPagina1()
{
    auto *contenido = new QWidget;
    auto *columna = new QVBoxLayout(contenido);
    grupoDevengo(contenido, columna);
    grupoSujetoPasivo(contenido, columna);
    {
        QGroupBox *g = grupo(contenido, QStringLiteral("Datos estadísticos"), columna);
        auto *l = new QGridLayout(g);
        int c = 0;
        // The empty heading sits above column 3, the Clave edit that follows the key list.
        for (const char *t : {"Actividad", "Descripción", "Clave", "", "Epígrafe IAE"})
            l->addWidget(new QLabel(QString::fromUtf8(t), g), 0, c++);
        // Only this first row is bound to the record's fields: Descripcion, Clave and Epigrafe.
        l->addWidget(listaActividad(g, QStringLiteral("qvDBComboBoxActividad_1"), 1), 1, 0);
        l->addWidget(editCampo(g, QStringLiteral("qvDBEdit_Descripcion"), QStringLiteral("Descripcion"), 300), 1, 1);
        l->addWidget(listaClave(g, QStringLiteral("qvDBComboBox2")), 1, 2);
        l->addWidget(editCampo(g, QStringLiteral("qvDBEdit18"), QStringLiteral("Clave"), 30), 1, 3);
        l->addWidget(editCampo(g, QStringLiteral("qvDBEdit_Epigrafe"), QStringLiteral("Epigrafe"), 70), 1, 4);
        // The other activities' rows: shown, never enabled.
        for (int fila = 0; fila < 5; ++fila) {
            // Rows 0 to 4 get lists qvDBComboBox3 to qvDBComboBox7.
            QComboBox *clave = listaClave(g, QStringLiteral("qvDBComboBox%1").arg(fila + 3));
            PintarDisponible(clave, false);
            l->addWidget(clave, fila + 2, 2);
            // Each row takes three consecutive edit numbers. Row 0 uses qvDBEdit19 to 21 and row 4
            // uses 31 to 33. The middle one, 20 + fila * 3, is the key box that
            // qvDBComboBoxClaveCloseUp writes.
            int n = 19 + fila * 3;
            for (auto [columnaRejilla, ancho] : {std::pair{1, 300}, std::pair{3, 30}, std::pair{4, 70}}) {
                const QString nombre = QStringLiteral("qvDBEdit%1").arg(n++);
                QLineEdit *e = editLibre(g, nombre, ancho);
                // The object name is set so that textosControles finds the box by name.
                e->setObjectName(nombre);
                PintarDisponible(e, false);
                l->addWidget(e, fila + 2, columnaRejilla);
            }
        }
        l->addWidget(new QLabel(QStringLiteral("Obligado a presentar la declaración anual de operaciones con terceras personas"), g),
                     7, 0, 1, 3);
        l->addWidget(marca(g, QStringLiteral("OpTercerasPax"), true), 7, 3);
        l->setColumnStretch(5, 1);
    }
    grupoConjunta(contenido, columna);
    grupoRepresentante(contenido, columna);
    grupoFirma(contenido, columna);
    columna->addStretch(1);

    // Closed until the answers they depend on open them.
    PintarDisponible(qvDBEdit_Num_Decl_Anter, false);
    PintarDisponible(qvDBEdit_Nif_Dominante, false);
    for (const QString &c : MarcasModelo390_2012::ClavesGrupo())
        PintarDisponible(m_marcas.value(c), false);
    return contenido;
}

QWidget *TFormModelo390_2011::construirProrratas()
{
    // Boxes 111 and 113 are bound boxes of the page, above; the rows are
    // kept in the record's "Pro" rows (leerProrratas, guardarProrratas).
    auto *g = new QGroupBox(QStringLiteral("Prorratas"));
    auto *l = new QGridLayout(g);
    int c = 0;
    for (const char *t : {"Actividad", "CNAE", "Importe total", "Con derecho a deducción", "Tipo", "% prorrata"}) {
        // The first heading spans one column and each other heading spans two, covering a
        // box-number label and its edit. The start column c goes 0, 1, 3, 5, 7, 9.
        l->addWidget(new QLabel(QString::fromUtf8(t), g), 0, c, 1, c == 0 ? 1 : 2);
        c += c == 0 ? 1 : 2;
    }
    for (int fila = 1; fila <= 5; ++fila) {
        c = 0;
        const QStringList controles = ControlesProrrataModelo390_2011(fila);
        for (const QString &nombre : controles) {
            // The free key is the control name without "qvDBEdit_"; for example, "qvDBEdit_X"
            // gives "X".
            const QString clave = nombre.mid(QStringLiteral("qvDBEdit_").size());
            // Widths are indexed by c, so a row's control list must hold at most six names.
            static constexpr int Anchos[] = {250, 60, 110, 110, 40, 60};
            QLineEdit *e = editLibre(g, clave, Anchos[c]);
            e->setObjectName(nombre);
            // For c > 0 the box number goes in column 2c-1 and the edit in 2c. For example, c = 1
            // puts them in columns 1 and 2, and c = 5 in columns 9 and 10. Column 11 then takes
            // the stretch.
            if (c > 0)
                l->addWidget(NumeroCasillaProrrata(g, fila, c - 1), fila, 2 * c - 1);
            l->addWidget(e, fila, c == 0 ? 0 : 2 * c);
            ++c;
        }
    }
    l->setColumnStretch(11, 1);
    // This runs after the prorrata edits exist, because it only reaches editors already in
    // m_libres.
    vigilarImportesLibres();
    return g;
}

void TFormModelo390_2011::qvDBComboBoxClaveCloseUp(QComboBox *Lista)
{
    // A list at an index above 0 writes its own row's key box: index 1 writes qvDBEdit20 and index
    // 2 writes qvDBEdit23. Otherwise the key goes to the record's Clave field.
    const int fila = int(m_claves.indexOf(Lista));
    const QString clave = ClaveDeIndice(Lista->currentIndex());
    if (fila > 0) {
        // The other activities' keys are not kept: their box shows it.
        if (!clave.isEmpty())
            m_libres.value(QStringLiteral("qvDBEdit%1").arg(20 + (fila - 1) * 3))->setText(clave);
        return;
    }
    editarRegistro();
    if (!clave.isEmpty())
        asignar(QStringLiteral("Clave"), clave);
}

void TFormModelo390_2011::qvDBComboBoxActividad_2CloseUp(QComboBox *Lista)
{
    // The record enters editing even when the chosen activity is then ignored.
    editarRegistro();
    QString nombre;
    QString epigrafe;
    // Only a list tagged 1, the main activity's, writes the record.
    if (!actividadElegida(Lista, nombre, epigrafe) || Lista->property("Tag").toInt() != 1)
        return;
    // The description is stored in uppercase.
    asignar(QStringLiteral("Descripcion"), MayusculasAZ(nombre));
    asignar(QStringLiteral("Epigrafe"), epigrafe);
}

void TFormModelo390_2011::vigilarImportesLibres()
{
    for (auto it = m_libres.constBegin(); it != m_libres.constEnd(); ++it) {
        const ClaseCasilla clase = claseLibre(it.key());
        // Only amount and percentage free boxes are watched. Other kinds get no check when the
        // focus leaves them.
        if (clase == ClaseCasilla::Importe || clase == ClaseCasilla::Porcentaje)
            it.value()->installEventFilter(this);
    }
}

bool TFormModelo390_2011::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    // An edit that is not in m_libres yields an empty key and is passed straight to the base
    // filter.
    const QString clave = edit ? m_libres.key(edit) : QString();
    if (!clave.isEmpty() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // Another window or a menu taking the focus is no leaving of the box.
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            if (event->type() == QEvent::FocusIn) {
                // The text on entering is remembered so that a rejected value can be put back.
                m_importeAlEntrar.insert(edit, edit->text());
            } else {
                ui::guardEvent([&] {
                    try {
                        // A pro-rata box by its box's limits, as in 2012.
                        if (CasillaProrrataModelo390_2012(edit->objectName()).pagina != 0)
                            ComprobarImporteProrrataModelo390_2012(edit->objectName(), edit->text());
                        else
                            ComprobarImporteLibreModelo390Anterior(NombreDeEdit(edit), claseLibre(clave), edit->text());
                    } catch (...) {
                        // The text is restored before rethrowing, so that guardEvent reports the
                        // rejection and the box shows what it held on entering.
                        edit->setText(m_importeAlEntrar.value(edit));
                        throw;
                    }
                });
            }
        }
    }
    // The event is always handed on and never consumed here.
    return TFormModelo390Anterior::eventFilter(watched, event);
}
