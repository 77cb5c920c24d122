/*
 * Lets the user choose a return's period as a quarter or a month, and shows the two date ranges
 * and the amounts that CargaModelo349 derives for it. The data module's work state (PeriodoTipo,
 * PeriodoNumero and the four range dates) is what everything goes through: CargaModelo349 fills
 * it, MostrarEstado copies it into the controls, and LeerControles copies the controls back.
 * m_mostrando marks programmatic changes, so the spin box, combo box and date pickers load nothing
 * while they are being filled. ElegirFechaModelo349 loads the default ranges before building the
 * dialog and returns whether it was accepted.
 */
#include "modelo349/ElegirFecha.h"

#include "app/DialogoAviso.h"
#include "app/FormatoNumerico.h"
#include "app/ModuloDatosModelo349.h"
#include "app/Varios.h"
#include "components/qvCalendario.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/EventGuard.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Item i gets the month name as text and the month number i+1, as a string, as data. CargarFechas
// reads that data back with toInt, so "Marzo" yields 3.
const char *const meses[] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                             "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};

QDateEdit *selectorFecha(QWidget *parent, const QString &nombre)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(nombre);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    TqvCalendario::Espanol(d);
    return d;
}

QLineEdit *soloLectura(QWidget *parent, const QString &nombre)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nombre);
    e->setReadOnly(true);
    return e;
}

} // namespace

TFormElegirFecha::TFormElegirFecha(TDatosModelo349 &Datos, const QString &Tipo, int Numero, QWidget *parent)
    : TqvDialogo(parent), m_datos(Datos), m_carga(Datos)
{
    setWindowTitle(QStringLiteral("  Elegir Fechas"));
    auto *principal = new QVBoxLayout(this);

    auto *tipo = new QGroupBox(QStringLiteral("Tipo de Periodo"), this);
    auto *tipoLayout = new QHBoxLayout(tipo);
    RadioButtonTrimestre = new QRadioButton(QStringLiteral("Trimestre"), tipo);
    RadioButtonMes = new QRadioButton(QStringLiteral("Mes"), tipo);
    RxSpinEditTrimestre = new QSpinBox(tipo);
    RxSpinEditTrimestre->setRange(1, 4);
    qvDBComboBoxMeses = new QComboBox(tipo);
    for (int m = 0; m < 12; ++m)
        qvDBComboBoxMeses->addItem(QString::fromUtf8(meses[m]), QString::number(m + 1));
    tipoLayout->addWidget(RadioButtonTrimestre);
    tipoLayout->addWidget(RxSpinEditTrimestre);
    tipoLayout->addWidget(RadioButtonMes);
    tipoLayout->addWidget(qvDBComboBoxMeses);
    principal->addWidget(tipo);

    // Builds one range group and hands its three widgets back through the reference parameters.
    // The suffix forms the object names, for example DesdeSopor and ImporteReper.
    const auto panel = [this, principal](const QString &titulo, QDateEdit *&desde, QDateEdit *&hasta,
                                         QLineEdit *&importe, const QString &sufijo) {
        auto *g = new QGroupBox(titulo, this);
        auto *f = new QFormLayout(g);
        desde = selectorFecha(g, QStringLiteral("Desde") + sufijo);
        hasta = selectorFecha(g, QStringLiteral("Hasta") + sufijo);
        importe = soloLectura(g, QStringLiteral("Importe") + sufijo);
        importe->setAlignment(Qt::AlignRight);
        f->addRow(QStringLiteral("Fecha Desde"), desde);
        f->addRow(QStringLiteral("Fecha Hasta"), hasta);
        f->addRow(QStringLiteral("Importe"), importe);
        principal->addWidget(g);
        // Each picker passes itself, so FechaCambiada can tell whether the change came from the
        // user working in it.
        for (QDateEdit *d : {desde, hasta})
            connect(d, &QDateEdit::dateChanged, this, [this, d] { FechaCambiada(d); });
    };
    panel(QStringLiteral("Adquisiciones Sujetas"), DesdeSopor, HastaSopor, ImporteSopor, QStringLiteral("Sopor"));
    panel(QStringLiteral("Entregas Exentas"), DesdeReper, HastaReper, ImporteReper, QStringLiteral("Reper"));

    auto *pie = new QHBoxLayout;
    EditNumero = soloLectura(this, QStringLiteral("EditNumero"));
    EditTipo = soloLectura(this, QStringLiteral("EditTipo"));
    BitBtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    pie->addWidget(EditNumero);
    pie->addWidget(EditTipo);
    pie->addStretch(1);
    pie->addWidget(BitBtnAceptar);
    principal->addLayout(pie);

    // clicked is emitted for user clicks, not for setChecked, so the constructor's choice does not
    // reach here. A click loads the default ranges for the chosen kind, using the number already
    // in that kind's control.
    for (QRadioButton *r : {RadioButtonTrimestre, RadioButtonMes})
        connect(r, &QRadioButton::clicked, this, [this] {
            ui::guardEvent([this] {
                Pintar();
                CargarFechas();
            });
        });
    // A change made while m_mostrando is set, or on the control of the kind that is not chosen,
    // loads nothing.
    connect(RxSpinEditTrimestre, &QSpinBox::valueChanged, this, [this] {
        if (!m_mostrando && RadioButtonTrimestre->isChecked())
            ui::guardEvent([this] { CargarFechas(); });
    });
    connect(qvDBComboBoxMeses, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_mostrando && RadioButtonMes->isChecked())
            ui::guardEvent([this] { CargarFechas(); });
    });
    connect(BitBtnAceptar, &QPushButton::clicked, this, [this] {
        ui::guardEvent([this] {
            // The controls go into the work state first, so PeriodoDeclarado checks the period as
            // shown.
            LeerControles();
            // A period the year already holds is told here, and another
            // one can be chosen.
            if (const std::optional<QString> aviso = m_carga.PeriodoDeclarado()) {
                Aviso(QStringLiteral("Aviso"), *aviso);
                return;
            }
            accept();
        });
    });

    // The proposed period in its control first; then what its default
    // ranges and the change of periodicity made of it.
    m_mostrando = true;
    // Any type other than "T" is taken as a month, with combo index equal to the month clamped to
    // 1..12 minus one. The spin box bounds a quarter to its 1..4 range.
    if (Tipo != QLatin1String("T")) {
        qvDBComboBoxMeses->setCurrentIndex(std::clamp(Numero, 1, 12) - 1);
        RadioButtonMes->setChecked(true);
    } else {
        RxSpinEditTrimestre->setValue(Numero);
        RadioButtonTrimestre->setChecked(true);
    }
    // No CargarFechas here: the controls show the ranges the work state already holds, which
    // ElegirFechaModelo349 loads before building the dialog.
    Pintar();
    MostrarEstado();
    m_mostrando = false;
    // The amounts are read under the guard, after the flag is cleared.
    ui::guardEvent([this] { MostrarImportes(); });
}

void TFormElegirFecha::Pintar()
{
    const bool trimestre = RadioButtonTrimestre->isChecked();
    RxSpinEditTrimestre->setEnabled(trimestre);
    qvDBComboBoxMeses->setEnabled(!trimestre);
}

void TFormElegirFecha::CargarFechas()
{
    // CargarFechas may switch to a two-month period. That switch shows through MostrarEstado,
    // which reads the type and number back from the work state, not from the controls.
    if (RadioButtonTrimestre->isChecked())
        m_carga.CargarFechas(QStringLiteral("T"), RxSpinEditTrimestre->value());
    else
        m_carga.CargarFechas(QStringLiteral("M"), qvDBComboBoxMeses->currentData().toInt());
    MostrarEstado();
    MostrarImportes();
}

void TFormElegirFecha::MostrarEstado()
{
    // The previous flag is saved and restored, so a call made during the constructor's own
    // suppression leaves it set.
    const bool antes = m_mostrando;
    m_mostrando = true;
    // The type gets a leading space, which LeerControles trims off again.
    EditTipo->setText(QStringLiteral(" ") + m_datos.PeriodoTipo);
    EditNumero->setText(m_datos.PeriodoNumero);
    DesdeSopor->setDate(m_datos.FechaInicioSopor.date());
    // The work state's end dates are exclusive: a stored 01/04 00:00 is shown as 31/03, and
    // LeerControles adds the day back.
    HastaSopor->setDate(m_datos.FechaFinalSopor.date().addDays(-1));
    DesdeReper->setDate(m_datos.FechaInicioReper.date());
    HastaReper->setDate(m_datos.FechaFinalReper.date().addDays(-1));
    m_mostrando = antes;
}

void TFormElegirFecha::MostrarImportes()
{
    const CargaModelo349::Importes importes = m_carga.CargarImportes();
    ImporteSopor->setText(FormatearNumero(Formato(Decimales), importes.Adquisiciones));
    ImporteReper->setText(FormatearNumero(Formato(Decimales), importes.Entregas));
}

void TFormElegirFecha::LeerControles()
{
    m_datos.PeriodoTipo = EditTipo->text().trimmed();
    m_datos.PeriodoNumero = EditNumero->text();
    m_datos.FechaInicioSopor = QDateTime(DesdeSopor->date(), QTime(0, 0));
    m_datos.FechaFinalSopor = QDateTime(HastaSopor->date().addDays(1), QTime(0, 0));
    m_datos.FechaInicioReper = QDateTime(DesdeReper->date(), QTime(0, 0));
    m_datos.FechaFinalReper = QDateTime(HastaReper->date().addDays(1), QTime(0, 0));
}

void TFormElegirFecha::FechaCambiada(QDateEdit *Picker)
{
    // Only a change the user makes in the focused picker counts. setDate from MostrarEstado and
    // changes to a picker without focus are ignored.
    if (m_mostrando || !Picker->hasFocus())
        return;
    ui::guardEvent([this] {
        // The whole work state is read again, the period included, so the amounts follow the
        // edited range.
        LeerControles();
        MostrarImportes();
    });
}

bool ElegirFechaModelo349(TDatosModelo349 &Datos)
{
    CargaModelo349 carga(Datos);
    // Any stored type other than "T" is a month. The number is clamped to the kind's range, so an
    // empty or non-numeric PeriodoNumero, which toInt turns into 0, gives 1.
    const bool mes = Datos.PeriodoTipo != QLatin1String("T");
    const QString tipo = mes ? QStringLiteral("M") : QStringLiteral("T");
    const int numero = std::clamp(Datos.PeriodoNumero.toInt(), 1, mes ? 12 : 4);
    // Fills the work state's ranges, and possibly the two-month switch, before the dialog exists.
    // The dialog still gets the unswitched type and number for its controls.
    carga.CargarFechas(tipo, numero);
    ui::DialogRequest request;
    request.kind = QStringLiteral("TFormElegirFecha");
    request.caption = QStringLiteral("  Elegir Fechas");
    // The dialog is built inside run, parented to the active window. Its exec result is compared
    // with Accepted to give the return value.
    request.run = [&Datos, tipo, numero] {
        TFormElegirFecha dialogo(Datos, tipo, numero, QApplication::activeWindow());
        return dialogo.exec();
    };
    return ui::showDialog(request) == QDialog::Accepted;
}
