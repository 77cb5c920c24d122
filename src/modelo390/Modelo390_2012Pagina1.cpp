// Page 1 of the 2012 return window (identification, accrual, activities,
// representative and signature) and the prorrata rows of page 7 that the
// record does not hold.
#include "modelo390/Modelo390_2012.h"

#include "app/ModuloDatosModelo390.h"
#include "components/qvDBEdit.h"
#include "modelo390/ColoresModelo390.h"
#include "modelo390/PaginasModelo390.h"
#include "platform/dataset/Field.h"
#include "app/Mayusculas.h"
#include "platform/ui/EventGuard.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QStringList Meses = {"ENERO", "FEBRERO", "MARZO",      "ABRIL",   "MAYO",      "JUNIO",
                           "JULIO", "AGOSTO",  "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};

// The controls of the answers, by their key.
const QHash<QString, QString> &nombresMarcas()
{
    static const QHash<QString, QString> n = {
        {"DecSustitutiva", "qvDBEdit_Decl_Sust"},
        {"RegDevMensual", "qvDBEdit_Dev_Mensual"},
        {"GrupoEntidades", "qvDBEdit_Reg_Esp"},
        {"Dominante", "qvDBEdit_Dominante"},
        {"Dependiente", "qvDBEdit_Dependiente"},
        {"Art.6.5_SI", "qvDBEdit_Tipo_Esp_SI"},
        {"Art.6.5_NO", "qvDBEdit_Tipo_Esp_NO"},
        {"UltAutoliquid_SI", "qvDBEdit_Liq_Ult_Per_SI"},
        {"UltAutoliquid_NO", "qvDBEdit_Liq_Ult_Per_NO"},
        {"OpTercerasPax", "qvDBEdit_Ope_3_Personas"},
        {"ConcursoAcreedores_1", "qvDBEditConcursoAcreedores_1"},
        {"ConcursoAcreedores_2", "qvDBEditConcursoAcreedores_2"},
    };
    return n;
}

QGroupBox *grupo(QWidget *padre, const QString &titulo, QVBoxLayout *columna)
{
    auto *g = new QGroupBox(titulo, padre);
    columna->addWidget(g);
    return g;
}

} // namespace

QLineEdit *TFormModelo390_2012::editLibre(QWidget *Padre, const QString &Clave, int Ancho)
{
    auto *e = new QLineEdit(Padre);
    e->setFixedWidth(Ancho);
    PintarDisponible(e, true);
    m_libres.insert(Clave, e);
    return e;
}

QLineEdit *TFormModelo390_2012::marca(QWidget *Padre, const QString &Clave, bool Escribible)
{
    QLineEdit *e = editLibre(Padre, Clave, Clave.startsWith(QLatin1String("Concurso")) ? 34 : 22);
    e->setObjectName(nombresMarcas().value(Clave));
    e->setAlignment(Qt::AlignCenter);
    e->setReadOnly(!Escribible);
    if (Escribible)
        connect(e, &QLineEdit::textEdited, this, [this, Clave](const QString &t) { m_marcas.asignar(Clave, t); });
    e->installEventFilter(this);
    m_clicks.insert(e, Clave);
    return e;
}

bool TFormModelo390_2012::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && teclaImporte(watched, static_cast<QKeyEvent *>(event)))
        return true;
    if (event->type() == QEvent::MouseButtonPress) {
        const auto it = m_clicks.constFind(watched);
        if (it != m_clicks.constEnd()) {
            const QString clave = it.value();
            ui::guardEvent([this, clave] { marcaClick(clave); });
            return !static_cast<QLineEdit *>(watched)->isReadOnly() ? QDialog::eventFilter(watched, event) : true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormModelo390_2012::marcaClick(const QString &Clave)
{
    if (!m_libres.value(Clave)->isEnabled())
        return;
    m_marcas.Click(Clave);
    mostrarMarcas();
}

void TFormModelo390_2012::mostrarMarcas()
{
    for (auto it = nombresMarcas().begin(); it != nombresMarcas().end(); ++it)
        m_libres.value(it.key())->setText(m_marcas.texto(it.key()));
    m_libres.value(QStringLiteral("NumGrupo"))->setText(m_marcas.texto(QStringLiteral("NumGrupo")));
    for (const QString &c : MarcasModelo390_2012::ClavesGrupo())
        PintarDisponible(m_libres.value(c), m_marcas.activa(c));
    PintarDisponible(m_libres.value(QStringLiteral("ConcursoAcreedores_2")),
                     m_marcas.activa(QStringLiteral("ConcursoAcreedores_2")));
    PintarDisponible(qvDBEdit_Num_Decl_Anter, m_marcas.activa(QStringLiteral("JustDecAnterior")));
    PintarDisponible(qvDBEdit_Nif_Dominante, m_marcas.activa(QStringLiteral("NIFEntidadDominante")));
}

QWidget *TFormModelo390_2012::construirPagina1()
{
    auto *contenido = new QWidget;
    auto *columna = new QVBoxLayout(contenido);
    const auto rotulo = [](QWidget *padre, const QString &texto) { return new QLabel(texto, padre); };

    {
        QGroupBox *g = grupo(contenido, QStringLiteral("Devengo"), columna);
        auto *l = new QGridLayout(g);
        l->addWidget(rotulo(g, QStringLiteral("Ejercicio")), 0, 0);
        TqvDBEdit *ejercicio = editCampo(g, QStringLiteral("qvDBEdit_Ejercicio"), QStringLiteral("Devengo_Ejercicio"), 60);
        PintarDisponible(ejercicio, false);
        l->addWidget(ejercicio, 0, 1);
        l->addWidget(rotulo(g, QStringLiteral("Declaración sustitutiva")), 0, 2);
        l->addWidget(marca(g, QStringLiteral("DecSustitutiva"), true), 0, 3);
        l->addWidget(rotulo(g, QStringLiteral("Nº justificante declaración anterior")), 0, 4);
        qvDBEdit_Num_Decl_Anter =
            editCampo(g, QStringLiteral("qvDBEdit_Num_Decl_Anter"), QStringLiteral("JustDecAnterior"), 160);
        l->addWidget(qvDBEdit_Num_Decl_Anter, 0, 5);
        l->addWidget(rotulo(g, QStringLiteral("Declarado en concurso de acreedores por auto desde el 31-10-2012")), 1, 0, 1, 3);
        l->addWidget(marca(g, QStringLiteral("ConcursoAcreedores_1"), true), 1, 3);
        l->addWidget(rotulo(g, QStringLiteral("Autoliquidaciones del último período de concurso")), 1, 4);
        l->addWidget(marca(g, QStringLiteral("ConcursoAcreedores_2"), true), 1, 5, Qt::AlignLeft);
        l->setColumnStretch(6, 1);
    }
    {
        QGroupBox *g = grupo(contenido, QStringLiteral("Sujeto pasivo"), columna);
        auto *l = new QGridLayout(g);
        l->addWidget(rotulo(g, QStringLiteral("NIF")), 0, 0);
        TqvDBEdit *nif = editCampo(g, QStringLiteral("qvDBEdit_Nif_1"), QString(), 110);
        m_nifs << nif;
        l->addWidget(nif, 0, 1);
        auto *rotuloApe1 = rotulo(g, QStringLiteral("Primer apellido"));
        auto *rotuloApe2 = rotulo(g, QStringLiteral("Segundo apellido"));
        TqvDBEdit *ape1 = editCampo(g, QStringLiteral("qvDBEdit_Ape11"), QStringLiteral("Ape11"), 150);
        TqvDBEdit *ape2 = editCampo(g, QStringLiteral("qvDBEdit_Ape21"), QStringLiteral("Ape21"), 150);
        l->addWidget(rotuloApe1, 0, 2);
        l->addWidget(ape1, 0, 3);
        l->addWidget(rotuloApe2, 0, 4);
        l->addWidget(ape2, 0, 5);
        m_apellidos << rotuloApe1 << rotuloApe2 << ape1 << ape2;
        m_rotuloNombre = rotulo(g, QStringLiteral("Nombre"));
        l->addWidget(m_rotuloNombre, 1, 0);
        m_editNombre = editCampo(g, QStringLiteral("qvDBEdit_Nombre"), QString(), 200);
        l->addWidget(m_editNombre, 1, 1, 1, 5, Qt::AlignLeft);

        auto *marcas = new QGridLayout;
        l->addLayout(marcas, 2, 0, 1, 7);
        const auto fila = [&](int f, int c, const QString &texto, QWidget *w) {
            marcas->addWidget(rotulo(g, texto), f, c);
            marcas->addWidget(w, f, c + 1, Qt::AlignLeft);
        };
        fila(0, 0, QStringLiteral("Inscrito en el registro de devolución mensual"), marca(g, QStringLiteral("RegDevMensual"), false));
        fila(1, 0, QStringLiteral("Régimen especial del grupo de entidades"), marca(g, QStringLiteral("GrupoEntidades"), false));
        QLineEdit *grupoNum = editLibre(g, QStringLiteral("NumGrupo"), 80);
        grupoNum->setObjectName(QStringLiteral("qvDBEdit_NGrupo"));
        connect(grupoNum, &QLineEdit::textEdited, this,
                [this](const QString &t) { m_marcas.asignar(QStringLiteral("NumGrupo"), t); });
        fila(1, 2, QStringLiteral("Nº de grupo"), grupoNum);
        fila(2, 0, QStringLiteral("Dominante"), marca(g, QStringLiteral("Dominante"), false));
        fila(2, 2, QStringLiteral("Dependiente"), marca(g, QStringLiteral("Dependiente"), false));
        fila(3, 0, QStringLiteral("Opción por el régimen especial del art. 163 sexies.cinco: Sí"),
             marca(g, QStringLiteral("Art.6.5_SI"), false));
        fila(3, 2, QStringLiteral("No"), marca(g, QStringLiteral("Art.6.5_NO"), false));
        qvDBEdit_Nif_Dominante =
            editCampo(g, QStringLiteral("qvDBEdit_Nif_Dominante"), QStringLiteral("NIFEntidadDominante"), 160);
        fila(4, 0, QStringLiteral("NIF de la entidad dominante"), qvDBEdit_Nif_Dominante);
        fila(5, 0, QStringLiteral("Autoliquidación del último período en el régimen del grupo: Sí"),
             marca(g, QStringLiteral("UltAutoliquid_SI"), false));
        fila(5, 2, QStringLiteral("No"), marca(g, QStringLiteral("UltAutoliquid_NO"), false));
        l->setColumnStretch(6, 1);
    }
    {
        QGroupBox *g = grupo(contenido, QStringLiteral("Datos estadísticos"), columna);
        auto *l = new QGridLayout(g);
        int f = 0;
        int c = 0;
        for (const char *t : {"Actividad", "Descripción", "Clave", "", "Epígrafe IAE"})
            l->addWidget(rotulo(g, QString::fromUtf8(t)), f, c++);
        const char *const nombresActividad[] = {"qvDBComboBoxActividad_1",  "qvDBComboBoxActividad_2",
                                                "qvDBComboBoxActividad_33", "qvDBComboBoxActividad_44",
                                                "qvDBComboBoxActividad_55", "qvDBComboBoxActividad_66"};
        for (int fila = 0; fila < 6; ++fila) {
            ++f;
            auto *actividad = new QComboBox(g);
            actividad->setObjectName(QString::fromLatin1(nombresActividad[fila]));
            actividad->setProperty("Tag", fila + 1);
            actividad->setFixedWidth(200);
            m_actividades << actividad;
            connect(actividad, &QComboBox::activated, this,
                    [this, actividad] { ui::guardEvent([&] { qvDBComboBoxActividad_2CloseUp(actividad); }); });
            auto *clave = new QComboBox(g);
            clave->setObjectName(QStringLiteral("qvDBComboBox%1").arg(fila + 2));
            for (const QString &item : ItemsClaveActividad())
                clave->addItem(item.section(QLatin1Char('\t'), 0, 0));
            clave->setCurrentIndex(-1);
            clave->setFixedWidth(160);
            m_claves << clave;
            connect(clave, &QComboBox::activated, this,
                    [this, clave] { ui::guardEvent([&] { qvDBComboBoxClaveCloseUp(clave); }); });
            QWidget *descripcion = nullptr;
            QWidget *codigo = nullptr;
            QWidget *epigrafe = nullptr;
            if (fila == 0) {
                descripcion = editCampo(g, QStringLiteral("qvDBEdit_PralDescripcion"), QStringLiteral("Pral_Descripcion"), 300);
                codigo = editCampo(g, QStringLiteral("qvDBEdit18"), QStringLiteral("Pral_Clave"), 30);
                epigrafe = editCampo(g, QStringLiteral("qvDBEdit_PralEpigrafe"), QStringLiteral("Pral_Epigrafe"), 70);
            } else if (fila == 1) {
                descripcion = editCampo(g, QStringLiteral("qvDBEdit_OtrasDescripcion_0"), QStringLiteral("Otras_Descripcion"), 300);
                codigo = editCampo(g, QStringLiteral("qvDBEdit_OtrasClave_0"), QStringLiteral("Otras_Clave"), 30);
                epigrafe = editCampo(g, QStringLiteral("qvDBEdit_OtrasEpigrafe_0"), QStringLiteral("Otras_Epigrafe"), 70);
            } else {
                const int n = fila - 1;
                for (auto [w, clave, ancho] : {std::tuple{&descripcion, "OtrasDescripcion_", 300},
                                               std::tuple{&codigo, "OtrasClave_", 30},
                                               std::tuple{&epigrafe, "OtrasEpigrafe_", 70}}) {
                    QLineEdit *e = editLibre(g, QString::fromLatin1(clave) + QString::number(n), ancho);
                    e->setObjectName(QStringLiteral("qvDBEdit_%1%2").arg(QString::fromLatin1(clave)).arg(n));
                    *w = e;
                }
            }
            l->addWidget(actividad, f, 0);
            l->addWidget(descripcion, f, 1);
            l->addWidget(clave, f, 2);
            l->addWidget(codigo, f, 3);
            l->addWidget(epigrafe, f, 4);
        }
        l->addWidget(rotulo(g, QStringLiteral("Obligado a presentar la declaración anual de operaciones con terceras personas")),
                     ++f, 0, 1, 3);
        l->addWidget(marca(g, QStringLiteral("OpTercerasPax"), true), f, 3);
        l->setColumnStretch(5, 1);
    }
    {
        QGroupBox *g = grupo(contenido, QStringLiteral("Declaración conjunta"), columna);
        auto *l = new QHBoxLayout(g);
        l->addWidget(rotulo(g, QStringLiteral("NIF")));
        l->addWidget(editCampo(g, QStringLiteral("qvDBEdit_Conjunta_NIF"), QStringLiteral("Conjunta_NIF"), 110));
        l->addWidget(rotulo(g, QStringLiteral("Razón social")));
        l->addWidget(editCampo(g, QStringLiteral("qvDBEdit_RazonSocial2"), QStringLiteral("RazonSocial2"), 300));
        l->addStretch(1);
    }
    {
        QGroupBox *g = grupo(contenido, QStringLiteral("Representante de persona física"), columna);
        auto *l = new QGridLayout(g);
        const struct {
            const char *rotulo;
            const char *campo;
            int ancho;
        } campos[] = {{"NIF", "Ident_NIF2", 110},   {"Nombre", "Nombre2", 150},    {"Primer apellido", "Ape12", 150},
                      {"Segundo apellido", "Ape22", 150}, {"Siglas", "SG", 30}, {"Vía pública", "ViaPublica", 190},
                      {"Número", "Num", 50},         {"Escalera", "Esc", 30},       {"Piso", "Piso", 30},
                      {"Puerta", "Puerta", 30},      {"Teléfono", "Telefono2", 90}, {"Municipio", "Municipio", 190},
                      {"Provincia", "CodProv", 30},  {"Código postal", "CPostal", 60}};
        int i = 0;
        for (const auto &c : campos) {
            l->addWidget(rotulo(g, QString::fromUtf8(c.rotulo)), i / 4, (i % 4) * 2);
            l->addWidget(editCampo(g, QStringLiteral("qvDBEdit_") + QString::fromLatin1(c.campo), QString::fromLatin1(c.campo), c.ancho),
                         i / 4, (i % 4) * 2 + 1, Qt::AlignLeft);
            ++i;
        }
        l->setColumnStretch(8, 1);
    }
    {
        QGroupBox *g = grupo(contenido, QStringLiteral("Firma"), columna);
        auto *l = new QGridLayout(g);
        l->addWidget(rotulo(g, QStringLiteral("Lugar")), 0, 0);
        l->addWidget(editCampo(g, QStringLiteral("qvDBEdit_Localidad"), QStringLiteral("Localidad"), 200), 0, 1);
        l->addWidget(rotulo(g, QStringLiteral("Día")), 0, 2);
        l->addWidget(editCampo(g, QStringLiteral("qvDBEdit_Dia"), QStringLiteral("Dia"), 40), 0, 3);
        l->addWidget(rotulo(g, QStringLiteral("Mes")), 0, 4);
        TqvDBEdit *mes = editCampo(g, QStringLiteral("qvDBEdit_Mes"), QStringLiteral("Mes"), 110);
        mes->setToolTip(Meses.join(QLatin1Char(' ')));
        l->addWidget(mes, 0, 5);
        l->addWidget(rotulo(g, QStringLiteral("Año")), 0, 6);
        l->addWidget(editCampo(g, QStringLiteral("qvDBEdit_Anno"), QStringLiteral("Anno"), 60), 0, 7);
        for (int b = 1; b <= 3; ++b) {
            l->addWidget(rotulo(g, QStringLiteral("Por poder,")), b, 0);
            int c = 1;
            for (auto [clave, texto, ancho] : {std::tuple{"Nombre_", "Nombre", 150}, std::tuple{"Nif_", "NIF", 110},
                                              std::tuple{"FechaPoder_", "Fecha poder", 90},
                                              std::tuple{"Notaria_", "Notaría", 120}}) {
                QLineEdit *e = editLibre(g, QString::fromLatin1(clave) + QString::number(b), ancho);
                e->setObjectName(QStringLiteral("qvDBEdit%1%2").arg(QString::fromLatin1(clave)).arg(b));
                e->setPlaceholderText(QString::fromUtf8(texto));
                l->addWidget(e, b, c++);
            }
        }
        l->setColumnStretch(8, 1);
    }
    columna->addStretch(1);
    return contenido;
}

QWidget *TFormModelo390_2012::construirProrratas()
{
    auto *g = new QGroupBox(QStringLiteral("Prorratas: actividades 2 a 5"));
    auto *l = new QGridLayout(g);
    int c = 0;
    for (const char *t : {"Actividad", "CNAE", "Importe total", "Con derecho a deducción", "Tipo", "% prorrata"})
        l->addWidget(new QLabel(QString::fromUtf8(t), g), 0, c++);
    for (int fila = 2; fila <= 5; ++fila) {
        QWidget *actividad = nullptr;
        if (fila == 2) {
            TqvDBEdit *otras = editCampo(g, QStringLiteral("qvDBEdit_Pro_Actividad_2"), QStringLiteral("Otras_Descripcion"), 250);
            PintarDisponible(otras, false);
            actividad = otras;
        } else {
            QLineEdit *e = editLibre(g, QStringLiteral("Pro_Actividad_%1").arg(fila), 250);
            e->setObjectName(QStringLiteral("qvDBEdit_Pro_Actividad_%1").arg(fila));
            actividad = e;
        }
        l->addWidget(actividad, fila - 1, 0);
        c = 1;
        for (auto [clave, control, ancho] : {std::tuple{"CNAE_", "qvDBEdit_Pro_CNAE_", 60},
                                            std::tuple{"Pro_ImporteTotal_", "qvDBEdit_Pro_ImporteTotal_", 110},
                                            std::tuple{"Pro_ImporteDeucc_", "qvDBEdit_Pro_ImporteDeucc_", 110},
                                            std::tuple{"Pro_Tipo_", "qvDBEdit_Pro_Tipo_", 40},
                                            std::tuple{"Pro_PocProrrata_", "qvDBEdit_Pro_PocProrrata_", 60}}) {
            QLineEdit *e = editLibre(g, QString::fromLatin1(clave) + QString::number(fila), ancho);
            e->setObjectName(QString::fromLatin1(control) + QString::number(fila));
            l->addWidget(e, fila - 1, c++);
        }
    }
    l->setColumnStretch(6, 1);
    return g;
}

void TFormModelo390_2012::qvDBComboBoxClaveCloseUp(QComboBox *Lista)
{
    const int fila = int(m_claves.indexOf(Lista));
    const QString clave = ClaveDeIndice(Lista->currentIndex());
    if (fila >= 2) {
        if (!clave.isEmpty())
            m_libres.value(QStringLiteral("OtrasClave_%1").arg(fila - 1))->setText(clave);
        return;
    }
    editarRegistro();
    if (!clave.isEmpty())
        m_registro.fieldByName(fila == 0 ? QStringLiteral("Pral_Clave") : QStringLiteral("Otras_Clave")).setAsString(clave);
}

void TFormModelo390_2012::qvDBComboBoxActividad_2CloseUp(QComboBox *Lista)
{
    editarRegistro();
    const int tag = Lista->property("Tag").toInt();
    TqvIBQuery &actividades = m_datos.qActividades;
    if (Lista->currentIndex() < 0 || !actividades.active())
        return;
    actividades.first();
    for (; !actividades.eof(); actividades.next()) {
        if (actividades.recNo() == Lista->currentIndex() + 1)
            break;
    }
    if (actividades.eof())
        return;
    const QString nombre = actividades.fieldByName(QStringLiteral("ACTIVIDAD_ACT")).asString();
    const QString epigrafe = actividades.fieldByName(QStringLiteral("EPIGRAFE_ACT")).asString();
    if (tag == 1) {
        m_registro.fieldByName(QStringLiteral("Pral_Descripcion")).setAsString(MayusculasAZ(nombre).left(40));
        m_registro.fieldByName(QStringLiteral("Pral_Epigrafe")).setAsString(epigrafe.left(5));
    } else if (tag == 2) {
        m_registro.fieldByName(QStringLiteral("Otras_Descripcion")).setAsString(nombre.left(40));
        m_registro.fieldByName(QStringLiteral("Otras_Epigrafe")).setAsString(epigrafe.left(5));
    } else {
        m_libres.value(QStringLiteral("OtrasDescripcion_%1").arg(tag - 2))->setText(nombre);
        m_libres.value(QStringLiteral("OtrasEpigrafe_%1").arg(tag - 2))->setText(epigrafe);
    }
}
