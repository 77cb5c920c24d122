// The groups of page 1 that the 2012 and 2011 return windows print alike:
// the taxpayer, the joint filing, the representative and the signature, and
// the activity and key pickers.
#include "modelo390/Modelo390Anterior.h"

#include "app/AvisosImporte.h"
#include "app/DialogoAviso.h"
#include "app/Telefonos.h"
#include "components/qvDBComboBox.h"
#include "components/qvDBEdit.h"
#include "components/qvRuedaSinFoco.h"
#include "modelo390/ColoresModelo390.h"
#include "modelo390/PaginasModelo390.h"
#include "modelo390/engine/NuevaLiquidacionModelo390_2012.h"
#include "platform/dataset/Field.h"
#include "platform/ui/EventGuard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Qt's parent-child ownership makes padre delete the label, so none of the labels built here are
// kept or freed by hand.
QLabel *rotulo(QWidget *padre, const QString &texto)
{
    return new QLabel(texto, padre);
}

} // namespace

// Built once, on the first call, and returned by reference. Each key is one of the strings that
// the groups below pass to marca, and each value is an object name of the form used for the bound
// edits.
const QHash<QString, QString> &TFormModelo390Anterior::NombresMarcas()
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

// Only creates the titled box and appends it to the column, in call order; the caller gives it a
// layout and fills it.
QGroupBox *TFormModelo390Anterior::grupo(QWidget *Padre, const QString &Titulo, QVBoxLayout *Columna)
{
    auto *g = new QGroupBox(Titulo, Padre);
    Columna->addWidget(g);
    return g;
}

// The grid is returned so the caller can add more cells to the row; column 6 takes the spare
// width, which keeps the six cells packed to the left.
QGridLayout *TFormModelo390Anterior::grupoDevengo(QWidget *Contenido, QVBoxLayout *Columna)
{
    QGroupBox *g = grupo(Contenido, QStringLiteral("Devengo"), Columna);
    auto *l = new QGridLayout(g);
    l->addWidget(rotulo(g, QStringLiteral("Ejercicio")), 0, 0);
    TqvDBEdit *ejercicio = editCampo(g, QStringLiteral("qvDBEdit_Ejercicio"), QStringLiteral("Devengo_Ejercicio"), 60);
    PintarDisponible(ejercicio, false);
    l->addWidget(ejercicio, 0, 1);
    l->addWidget(rotulo(g, QStringLiteral("Declaración sustitutiva")), 0, 2);
    l->addWidget(marca(g, QStringLiteral("DecSustitutiva"), true), 0, 3);
    l->addWidget(rotulo(g, QStringLiteral("Nº justificante declaración anterior")), 0, 4);
    // Kept in a member, unlike most edits here, so other code can reach it directly.
    qvDBEdit_Num_Decl_Anter = editCampo(g, QStringLiteral("qvDBEdit_Num_Decl_Anter"), QStringLiteral("JustDecAnterior"), 160);
    l->addWidget(qvDBEdit_Num_Decl_Anter, 0, 5);
    l->setColumnStretch(6, 1);
    return l;
}

// Both the NIF edit and the name edit are built with an empty data field. The NIF edit also goes
// into m_nifs, which the amount and filed-box checks skip, because the taxpayer's own id is the
// company's.
void TFormModelo390Anterior::grupoSujetoPasivo(QWidget *Contenido, QVBoxLayout *Columna)
{
    QGroupBox *g = grupo(Contenido, QStringLiteral("Sujeto pasivo"), Columna);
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
    // The two surname captions and edits are kept together in m_apellidos, so all four can be
    // reached as one set later.
    m_apellidos << rotuloApe1 << rotuloApe2 << ape1 << ape2;
    m_rotuloNombre = rotulo(g, QStringLiteral("Nombre"));
    l->addWidget(m_rotuloNombre, 1, 0);
    m_editNombre = editCampo(g, QStringLiteral("qvDBEdit_Nombre"), QString(), 200);
    // Spans columns 1 to 5 and is aligned left, so the name edit keeps its fixed width instead of
    // stretching across the row.
    l->addWidget(m_editNombre, 1, 1, 1, 5, Qt::AlignLeft);

    // A nested grid under the name row, spanning all seven columns of the outer grid, so its rows
    // of marks keep their own column widths.
    auto *marcas = new QGridLayout;
    l->addLayout(marcas, 2, 0, 1, 7);
    // Puts the caption in column c and the widget in c+1. For example, fila(1, 2, ...) places "Nº
    // de grupo" at (1,2) and its edit at (1,3), beside the group mark.
    const auto fila = [&](int f, int c, const QString &texto, QWidget *w) {
        marcas->addWidget(rotulo(g, texto), f, c);
        marcas->addWidget(w, f, c + 1, Qt::AlignLeft);
    };
    fila(0, 0, QStringLiteral("Inscrito en el registro de devolución mensual"), marca(g, QStringLiteral("RegDevMensual"), false));
    fila(1, 0, QStringLiteral("Régimen especial del grupo de entidades"), marca(g, QStringLiteral("GrupoEntidades"), false));
    QLineEdit *grupoNum = editNumGrupo(g);
    // Named after it is built, so that lookups by name find it like the bound edits.
    grupoNum->setObjectName(QStringLiteral("qvDBEdit_NGrupo"));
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

// The Tag property travels with the combo to the close-up handler. QComboBox::activated is emitted
// only on a user's choice, so filling the list from code does not run the handler.
QComboBox *TFormModelo390Anterior::listaActividad(QWidget *Padre, const QString &Nombre, int Tag)
{
    auto *actividad = new QComboBox(Padre);
    actividad->setObjectName(Nombre);
    actividad->setProperty("Tag", Tag);
    actividad->setFixedWidth(200);
    TqvRuedaSinFoco::Instalar(actividad);
    m_actividades << actividad;
    connect(actividad, &QComboBox::activated, this,
            [this, actividad] { ui::guardEvent([&] { qvDBComboBoxActividad_2CloseUp(actividad); }); });
    return actividad;
}

QComboBox *TFormModelo390Anterior::listaClave(QWidget *Padre, const QString &Nombre)
{
    auto *clave = new QComboBox(Padre);
    clave->setObjectName(Nombre);
    // Each item's text up to its first tab is shown; for example, an item "X\tY" appears as "X".
    for (const QString &item : ItemsClaveActividad())
        clave->addItem(item.section(QLatin1Char('\t'), 0, 0));
    // Starts with no item selected, so nothing is shown until a value is set or the user picks
    // one.
    clave->setCurrentIndex(-1);
    clave->setFixedWidth(160);
    TqvRuedaSinFoco::Instalar(clave);
    m_claves << clave;
    connect(clave, &QComboBox::activated, this, [this, clave] { ui::guardEvent([&] { qvDBComboBoxClaveCloseUp(clave); }); });
    return clave;
}

void TFormModelo390Anterior::grupoConjunta(QWidget *Contenido, QVBoxLayout *Columna)
{
    QGroupBox *g = grupo(Contenido, QStringLiteral("Declaración conjunta"), Columna);
    auto *l = new QHBoxLayout(g);
    l->addWidget(rotulo(g, QStringLiteral("NIF")));
    l->addWidget(editCampo(g, QStringLiteral("qvDBEdit_Conjunta_NIF"), QStringLiteral("Conjunta_NIF"), 110));
    l->addWidget(rotulo(g, QStringLiteral("Razón social")));
    l->addWidget(editCampo(g, QStringLiteral("qvDBEdit_RazonSocial2"), QStringLiteral("RazonSocial2"), 300));
    l->addStretch(1);
}

// The table is laid out in order, three fields to a row. Field i goes to row i/3, with its caption
// in column (i%3)*2 and its edit one column to the right; for example, i=4 ("Siglas") lands in row
// 1, caption in column 2, edit in column 3. The 14 fields fill rows 0 to 4.
void TFormModelo390Anterior::grupoRepresentante(QWidget *Contenido, QVBoxLayout *Columna)
{
    QGroupBox *g = grupo(Contenido, QStringLiteral("Representante de persona física"), Columna);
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
        // Three to a row, so that the group fits the window's width.
        l->addWidget(rotulo(g, QString::fromUtf8(c.rotulo)), i / 3, (i % 3) * 2);
        TqvDBEdit *e = editCampo(g, QStringLiteral("qvDBEdit_") + QString::fromLatin1(c.campo), QString::fromLatin1(c.campo), c.ancho);
        l->addWidget(e, i / 3, (i % 3) * 2 + 1, Qt::AlignLeft);
        ++i;
        // Of all these edits, only the representative's phone gets a handler.
        if (QLatin1String(c.campo) != QLatin1String("Telefono2"))
            continue;
        // textEdited fires on the user's typing but not on setText, so loading a record does not
        // copy the phone again.
        connect(e, &QLineEdit::textEdited, this, [this](const QString &t) { ui::guardEvent([&] { qvDBEdit69Change(t); }); });
    }
    l->setColumnStretch(6, 1);
}

void TFormModelo390Anterior::grupoFirma(QWidget *Contenido, QVBoxLayout *Columna)
{
    QGroupBox *g = grupo(Contenido, QStringLiteral("Firma"), Columna);
    auto *l = new QGridLayout(g);
    l->addWidget(rotulo(g, QStringLiteral("Lugar")), 0, 0);
    l->addWidget(editCampo(g, QStringLiteral("qvDBEdit_Localidad"), QStringLiteral("Localidad"), 200), 0, 1);
    l->addWidget(rotulo(g, QStringLiteral("Día")), 0, 2);
    l->addWidget(editCampo(g, QStringLiteral("qvDBEdit_Dia"), QStringLiteral("Dia"), 40), 0, 3);
    l->addWidget(rotulo(g, QStringLiteral("Mes")), 0, 4);
    // The month is picked from its names, as the document writes it.
    m_mes = new TqvDBComboBox(g);
    m_mes->setObjectName(QStringLiteral("qvDBComboBox_Mes"));
    m_mes->setItems(MesesFirmaModelo390());
    m_mes->setDataSource(&m_fuente);
    m_mes->setDataField(QStringLiteral("Mes"));
    m_mes->setFixedWidth(120);
    l->addWidget(m_mes, 0, 5);
    l->addWidget(rotulo(g, QStringLiteral("Año")), 0, 6);
    l->addWidget(editCampo(g, QStringLiteral("qvDBEdit_Anno"), QStringLiteral("Anno"), 60), 0, 7);
    // Three "Por poder" rows, b = 1 to 3, each holding four free edits that are not bound to the
    // record. The edit's name joins the key and the row number, for example "qvDBEditNombre_1",
    // while editLibre receives "Nombre_1".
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

// Fits the combo to the stored month. If MesFirmaModelo390 maps the stored text to a different,
// non-empty name, that name is written back to the field. If it maps to nothing while the field
// holds text, that text is appended as an extra item so it can still be shown. With no record,
// only the standard list is set.
void TFormModelo390Anterior::mostrarMesFirma()
{
    QStringList items = MesesFirmaModelo390();
    if (!m_registro.isEmpty()) {
        ds::Field &campo = m_registro.fieldByName(QStringLiteral("Mes"));
        const QString guardado = campo.asString();
        const QString mes = MesFirmaModelo390(guardado);
        if (!mes.isEmpty() && mes != guardado)
            asignar(campo.fieldName(), mes);
        else if (mes.isEmpty() && !guardado.isEmpty())
            items << guardado;
    }
    m_mes->setItems(items);
}

// Copies the representative's phone into Telefono1 only while the record is being edited; outside
// that state the typed text is not copied.
void TFormModelo390Anterior::qvDBEdit69Change(const QString &Texto)
{
    if (ds::isEditState(m_registro.state()))
        asignar(QStringLiteral("Telefono1"), Texto);
}

// When the representative's phone is among the numbers that were not copied, it alone gets a
// warning and the others are not reported. Otherwise each remaining number is reported under page
// 1's taxpayer phone box. For example, with {Telefono1, a} and {Telefono2, b}, only b is reported,
// named by Telefono2's box.
void TFormModelo390Anterior::avisarTelefonosNoCopiados(const std::vector<std::pair<QString, QString>> &NoCopiados)
{
    const QString representante = QStringLiteral("Telefono2");
    const bool delRepresentante = std::any_of(NoCopiados.begin(), NoCopiados.end(),
                                              [&](const auto &n) { return n.first == representante; });
    for (const auto &[campo, telefono] : NoCopiados) {
        if (campo == representante)
            Aviso(QStringLiteral("Aviso"), AvisoTelefonoNoCopiado(nombreCampo(campo), telefono));
        else if (!delRepresentante)
            Aviso(QStringLiteral("Aviso"),
                  AvisoTelefonoNoCopiado(NombreCasilla(1, QStringLiteral("\"Teléfono del sujeto pasivo\"")), telefono));
    }
}
