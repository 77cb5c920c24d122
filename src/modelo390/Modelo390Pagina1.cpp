// Page 1 of the return window: identification, accrual, activities and
// signatures, with the yes/no boxes that change on a click.
#include "modelo390/Modelo390.h"

#include "app/Mayusculas.h"
#include "app/ModuloDatosModelo390.h"
#include "components/qvDBComboBox.h"
#include "components/qvDBDateTimePicker.h"
#include "components/qvDBEdit.h"
#include "components/qvRuedaSinFoco.h"
#include "modelo390/ColoresModelo390.h"
#include "modelo390/PaginasModelo390.h"
#include "platform/dataset/Field.h"
#include "platform/ui/EventGuard.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// The text a ticked box holds. An unticked box holds nothing, which asignarP1 stores as null, so
// every toggle below tests against this one string.
const QString X = QStringLiteral("X");

// Creates a titled group box and appends it to the page's vertical column. The caller gives the
// group its own layout and fills it.
QGroupBox *grupo(QWidget *padre, const QString &titulo, QVBoxLayout *columna)
{
    auto *g = new QGroupBox(titulo, padre);
    columna->addWidget(g);
    return g;
}

} // namespace

// Builds an edit bound to the page 1 data source on the given column, painted available, and
// registers it under its column name in m_editsCasillas. That is the same map
// MostrarAspectoCasillas receives, so page 1 boxes can be opened, closed or coloured like the
// others.
TqvDBEdit *TFormModelo390::editP1(QWidget *Padre, const QString &Nombre, const QString &Columna, int Ancho)
{
    auto *e = new TqvDBEdit(Padre);
    e->setObjectName(Nombre);
    e->setDataSource(&m_datos.dsModelo390_P1);
    e->setDataField(Columna);
    e->setFixedWidth(Ancho);
    PintarDisponible(e, true);
    m_editsCasillas.insert(Columna, e);
    return e;
}

// A 22-pixel, centred tick box built on editP1. The handler is stored in m_clicks keyed by the
// edit itself, with the edit bound in, so eventFilter can run it on a mouse press without knowing
// which box was hit.
TqvDBEdit *TFormModelo390::marcaP1(QWidget *Padre, const QString &Nombre, const QString &Columna,
                                   std::function<void(TqvDBEdit *)> Click)
{
    TqvDBEdit *e = editP1(Padre, Nombre, Columna, 22);
    e->setAlignment(Qt::AlignCenter);
    // Changed by a click only.
    e->setFocusPolicy(Qt::NoFocus);
    e->installEventFilter(this);
    m_clicks.insert(e, [e, Click] { Click(e); });
    return e;
}

// A tick box bound to no dataset. Its text is set only through mostrarParLibre, and its answer
// reaches the page 1 row only through the pair's click handler writing ParLibre::Columna.
QLineEdit *TFormModelo390::marcaLibre(QWidget *Padre, const QString &Nombre, std::function<void()> Click)
{
    auto *e = new QLineEdit(Padre);
    e->setObjectName(Nombre);
    e->setFixedWidth(22);
    e->setAlignment(Qt::AlignCenter);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->installEventFilter(this);
    m_clicks.insert(e, std::move(Click));
    return e;
}

// Serves two jobs. It filters keys for the amount boxes that conectarCasilla put in
// m_tecladoImporte, and it turns mouse presses into clicks for the boxes in m_clicks. Returning
// true swallows the event.
bool TFormModelo390::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_tecladoImporte.contains(watched)) {
        // Box 93 and the volume boxes take digits and the decimal point or
        // comma only; Enter, Backspace and the moving keys type no text.
        const QString texto = static_cast<QKeyEvent *>(event)->text();
        // Only a one-character text is judged. Anything else becomes QChar(), whose code is below
        // a space, so it passes. For example, "a" is swallowed, "5" and "," pass, and Enter ("\r")
        // or Backspace ("\b") pass because they fall below a space.
        const QChar c = texto.size() == 1 ? texto.at(0) : QChar();
        const bool cifra = c.unicode() >= '0' && c.unicode() <= '9';
        if (c >= QLatin1Char(' ') && !cifra && c != QLatin1Char('.') && c != QLatin1Char(','))
            return true;
    }
    // A press on a registered box runs its handler through ui::guardEvent and is swallowed. The
    // box therefore never gets the press itself, and the no-focus boxes change only through their
    // handler.
    if (event->type() == QEvent::MouseButtonPress) {
        const auto it = m_clicks.constFind(watched);
        if (it != m_clicks.constEnd()) {
            const std::function<void()> click = it.value();
            ui::guardEvent(click);
            return true;
        }
    }
    // Every event not consumed above goes on to the base window's filter.
    return TFormVentanaModelo390::eventFilter(watched, event);
}

// Builds the page 1 widget as five group boxes stacked in one column. Every bound box writes to
// dsModelo390_P1. The tick boxes only change the row through the click handlers registered in
// m_clicks.
QWidget *TFormModelo390::construirPagina1()
{
    auto *contenido = new QWidget;
    auto *columna = new QVBoxLayout(contenido);
    const auto rotulo = [](QWidget *padre, const QString &texto) { return new QLabel(texto, padre); };

    // Identification
    {
        // Identification group. Its grid rows after the first two are counted by fila, shared by
        // linea and the direct placements below.
        QGroupBox *g = grupo(contenido, QStringLiteral("1. Sujeto pasivo"), columna);
        auto *l = new QGridLayout(g);
        l->addWidget(rotulo(g, QStringLiteral("NIF")), 0, 0);
        l->addWidget(editP1(g, QStringLiteral("qvDBEdit_NIF"), QStringLiteral("P1_1_NIF_390"), 110), 0, 1);
        QLabel *rotuloApellidos = rotulo(g, QStringLiteral("Apellidos"));
        m_rotulosApellidos << rotuloApellidos;
        l->addWidget(rotuloApellidos, 0, 2);
        m_editApellidos = editP1(g, QStringLiteral("qvDBEdit_Apellidos"), QStringLiteral("P1_1_APELLIDO1_390"), 300);
        l->addWidget(m_editApellidos, 0, 3, 1, 3);
        m_rotuloNombre = rotulo(g, QStringLiteral("Nombre"));
        l->addWidget(m_rotuloNombre, 1, 0);
        m_editNombre = editP1(g, QStringLiteral("qvDBEdit_Nombre"), QStringLiteral("P1_1_NOMBRE_RAZONSOCIAL_390"), 200);
        l->addWidget(m_editNombre, 1, 1, 1, 5, Qt::AlignLeft);

        // Plain yes/no tick: a click flips the box's own column between X and null.
        const auto simple = [this](TqvDBEdit *e) { marcaSimpleClick(e); };
        int fila = 2;
        // Lays out one row: the text spans columns 0 to 3. A single widget goes in column 5. A
        // pair puts its yes/no labels in columns 4 and 6 and its boxes in 5 and 7. fila is
        // captured by reference and advanced on each call.
        const auto linea = [&](const QString &texto, QWidget *a, QWidget *b = nullptr, const QString &si = {},
                               const QString &no = {}) {
            l->addWidget(rotulo(g, texto), fila, 0, 1, 4);
            if (b) {
                l->addWidget(rotulo(g, si), fila, 4, Qt::AlignRight);
                l->addWidget(a, fila, 5);
                l->addWidget(rotulo(g, no), fila, 6, Qt::AlignRight);
                l->addWidget(b, fila, 7);
            } else {
                l->addWidget(a, fila, 5);
            }
            ++fila;
        };
        linea(QStringLiteral("Inscrito en el registro de devolución mensual"),
              marcaP1(g, QStringLiteral("qvDBEdit_Dev_Mensual"), QStringLiteral("P1_1_DEVOLUCIONMENSUAL_390"), simple));
        // This tick opens or closes every box in m_marcasGrupo, clearing them when it is unticked.
        linea(QStringLiteral("Régimen especial del grupo de entidades en algún periodo del ejercicio"),
              marcaP1(g, QStringLiteral("qvDBEdit_Reg_Esp"), QStringLiteral("P1_1_REG_ESP_ENTIDADES_390"),
                      [this](TqvDBEdit *) { qvDBEdit_Reg_EspClick(); }));
        // The pair's own handlers are empty here; the pair handler is registered under both edits
        // just below.
        TqvDBEdit *tipoSi = marcaP1(g, QStringLiteral("qvDBEdit_Tipo_Esp_SI"), QStringLiteral("P1_1_REG_ESPECIAL_SI_390"),
                                    [](TqvDBEdit *) {});
        TqvDBEdit *tipoNo = marcaP1(g, QStringLiteral("qvDBEdit_Tipo_Esp_NO"), QStringLiteral("P1_1_REG_ESPECIAL_NO_390"),
                                    [](TqvDBEdit *) {});
        // Each press ticks the pressed box and sets the other to the opposite value, so the pair
        // never shows both ticked.
        m_clicks.insert(tipoSi, [this, tipoSi, tipoNo] { marcaParClick(tipoSi, tipoNo); });
        m_clicks.insert(tipoNo, [this, tipoSi, tipoNo] { marcaParClick(tipoNo, tipoSi); });
        linea(QStringLiteral("Aplicación del tipo especial del artículo 163 sexies.cinco"), tipoSi, tipoNo,
              QStringLiteral("Sí"), QStringLiteral("No"));
        // A typed box rather than a tick, but it is listed in m_marcasGrupo so it is cleared and
        // greyed with the group.
        TqvDBEdit *grupoNumero = editP1(g, QStringLiteral("qvDBEdit_Num_Grupo"), QStringLiteral("P1_1_NUMERO_GRUPO_390"), 90);
        linea(QStringLiteral("Número de grupo"), grupoNumero);
        qvDBEdit_Dominante = marcaP1(g, QStringLiteral("qvDBEdit_Dominante"), QStringLiteral("P1_1_DOMINANTE_390"),
                                     [this](TqvDBEdit *) { qvDBEdit_DominanteClick(); });
        qvDBEdit_Dependiente = marcaP1(g, QStringLiteral("qvDBEdit_Dependiente"), QStringLiteral("P1_1_DEPENDIENTE_390"),
                                       [this](TqvDBEdit *) { qvDBEdit_DependienteClick(); });
        linea(QStringLiteral("Entidad dominante / dependiente"), qvDBEdit_Dominante, qvDBEdit_Dependiente,
              QStringLiteral("Dominante"), QStringLiteral("Dependiente"));
        // Placed directly instead of through linea, so fila is advanced by hand to keep later rows
        // from overlapping it.
        qvDBEdit_NIF_Dominante = editP1(g, QStringLiteral("qvDBEdit_NIF_Dominante"),
                                        QStringLiteral("P1_1_NIF_ENT_DOMINANTE_390"), 110);
        l->addWidget(rotulo(g, QStringLiteral("NIF de la entidad dominante")), fila, 0, 1, 4);
        l->addWidget(qvDBEdit_NIF_Dominante, fila++, 5, 1, 3);
        TqvDBEdit *ultSi = marcaP1(g, QStringLiteral("qvDBEdit_Liq_Ult_Per_SI"),
                                   QStringLiteral("P1_1_ULTPERI_REGESP_SI_390"), [](TqvDBEdit *) {});
        TqvDBEdit *ultNo = marcaP1(g, QStringLiteral("qvDBEdit_Liq_Ult_Per_NO"),
                                   QStringLiteral("P1_1_ULTPERI_REGESP_NO_390"), [](TqvDBEdit *) {});
        m_clicks.insert(ultSi, [this, ultSi, ultNo] { marcaParClick(ultSi, ultNo); });
        m_clicks.insert(ultNo, [this, ultSi, ultNo] { marcaParClick(ultNo, ultSi); });
        linea(QStringLiteral("Autoliquidación del último periodo en régimen del grupo de entidades"), ultSi, ultNo,
              QStringLiteral("Sí"), QStringLiteral("No"));
        // The seven boxes that depend on the group-of-entities tick. qvDBEdit_Reg_EspClick clears
        // and greys them, and LeerDatosAdicionales paints them from the stored value. The dominant
        // entity's NIF is not among them and is handled by the dominant/dependent clicks.
        m_marcasGrupo = {grupoNumero, qvDBEdit_Dominante, qvDBEdit_Dependiente, ultSi, ultNo, tipoSi, tipoNo};

        // Fills one ParLibre member and lays out its row. The lambdas capture the member by
        // reference, which stays valid for the form's life. Both edits of the pair call the same
        // handler with the same pair.
        const auto parLibre = [&](ParLibre &par, const QString &nombre, const QString &columnaPar,
                                  const QString &texto) {
            par.Columna = columnaPar;
            par.Si = marcaLibre(g, nombre + QStringLiteral("_SI"), [this, &par] { parLibreClick(par); });
            par.No = marcaLibre(g, nombre + QStringLiteral("_NO"), [this, &par] { parLibreClick(par); });
            linea(texto, par.Si, par.No, QStringLiteral("Sí"), QStringLiteral("No"));
        };
        parLibre(m_concurso, QStringLiteral("qvDBEdit_Consurso_Acreedores"),
                 QStringLiteral("P1_1_DECLCONCURSOACREEDORES_390"),
                 QStringLiteral("Declarado en concurso de acreedores en el ejercicio"));
        parLibre(m_criterioCaja, QStringLiteral("qvDBEditRegimenEspecialCriterioCaja"),
                 QStringLiteral("P1_1_REG_ESP_CRITERIOCAJA_390"),
                 QStringLiteral("Opción por el régimen especial del criterio de caja"));
        parLibre(m_destinatarioCaja, QStringLiteral("qvDBEditDestinatarioCriterioCaja"),
                 QStringLiteral("P1_1_DESTIN_CRITERIOCAJA_390"),
                 QStringLiteral("Destinatario de operaciones a las que se aplica el régimen especial del criterio de "
                                "caja"));
        // Column 8 takes the spare width, so the pairs in columns 4 to 7 stay packed to the left.
        l->setColumnStretch(8, 1);
    }

    // Accrual
    {
        // Accrual group. The year box is painted unavailable from the start.
        QGroupBox *g = grupo(contenido, QStringLiteral("2. Devengo"), columna);
        auto *l = new QGridLayout(g);
        l->addWidget(rotulo(g, QStringLiteral("Ejercicio")), 0, 0);
        TqvDBEdit *ejercicio = editP1(g, QStringLiteral("qvDBEdit_Ejercicio"), QStringLiteral("P1_2_EJERCICIO_390"), 60);
        PintarDisponible(ejercicio, false);
        l->addWidget(ejercicio, 0, 1);
        l->addWidget(rotulo(g, QStringLiteral("Declaración sustitutiva")), 0, 2);
        TqvDBEdit *sust = marcaP1(g, QStringLiteral("qvDBEdit_Decl_Sust"), QStringLiteral("P1_2_DECLA_SUSTITUTIVA_390"),
                                  [](TqvDBEdit *) {});
        l->addWidget(sust, 0, 3);
        l->addWidget(rotulo(g, QStringLiteral("Declaración sustitutiva por rectificación de cuotas")), 0, 4);
        TqvDBEdit *rect = marcaP1(g, QStringLiteral("qvDBEdit_Decl_Sust_Rectf"),
                                  QStringLiteral("P1_2_DECLA_SUSTITUTIVA_RECT_390"), [](TqvDBEdit *) {});
        l->addWidget(rect, 0, 5);
        // Unlike marcaParClick, unticking one of these leaves the other unticked, so both may end
        // up empty.
        m_clicks.insert(sust, [this, sust, rect] { sustitutivaClick(sust, rect); });
        m_clicks.insert(rect, [this, sust, rect] { sustitutivaClick(rect, sust); });
        l->addWidget(rotulo(g, QStringLiteral("Nº identificativo de la declaración anterior")), 1, 0, 1, 2);
        qvDBEdit_Num_Justificante = editP1(g, QStringLiteral("qvDBEdit_Num_Justificante"),
                                           QStringLiteral("P1_2_NUM_JUSTIFI_ANTER_390"), 130);
        // Starts unavailable. Only ticking one of the substitute boxes opens it.
        PintarDisponible(qvDBEdit_Num_Justificante, false);
        l->addWidget(qvDBEdit_Num_Justificante, 1, 2, 1, 2);
        l->setColumnStretch(6, 1);
    }

    // Activities
    {
        // Activities group: six rows, each with an unbound activity list, a description, a key
        // list with a narrow box showing the stored key, and an IAE heading. The names in the two
        // arrays are taken in row order (n - 1).
        QGroupBox *g = grupo(contenido, QStringLiteral("3. Datos estadísticos: actividades"), columna);
        auto *l = new QGridLayout(g);
        l->addWidget(rotulo(g, QStringLiteral("Actividad")), 0, 1);
        l->addWidget(rotulo(g, QStringLiteral("Descripción")), 0, 2);
        l->addWidget(rotulo(g, QStringLiteral("Clave")), 0, 3, 1, 2);
        l->addWidget(rotulo(g, QStringLiteral("Epígrafe IAE")), 0, 5);
        static const char *const listas[] = {"qvDBComboBoxActividad_1",  "qvDBComboBoxActividad_2",
                                             "qvDBComboBoxActividad_33", "qvDBComboBoxActividad_44",
                                             "qvDBComboBoxActividad_55", "qvDBComboBoxActividad_66"};
        static const char *const editsClave[] = {"qvDBEdit18",           "qvDBEdit_OtrasClave_0",
                                                 "qvDBEdit_OtrasClave_1", "qvDBEdit_OtrasClave_2",
                                                 "qvDBEdit_OtrasClave_3", "qvDBEdit_OtrasClave_4"};
        for (int n = 1; n <= 6; ++n) {
            l->addWidget(rotulo(g, QString::number(n)), n, 0);
            auto *lista = new QComboBox(g);
            lista->setObjectName(QString::fromLatin1(listas[n - 1]));
            lista->setFixedWidth(180);
            TqvRuedaSinFoco::Instalar(lista);
            // The row number n is bound in, so one handler serves all six lists.
            connect(lista, &QComboBox::activated, this,
                    ui::guarded([this, n](int indice) { qvDBComboBoxActividadCloseUp(n, indice); }));
            m_listasActividades << lista;
            l->addWidget(lista, n, 1);
            l->addWidget(editP1(g, QStringLiteral("qvDBEdit_Descripcion_%1").arg(n),
                                QStringLiteral("P1_3_A_DESCRIPCION_%1_390").arg(n), 300),
                         n, 2);
            // The key list and the narrow box share this column, so the box shows whatever key the
            // list stores.
            const QString columnaClave = QStringLiteral("P1_3_B_CLAVE_%1_390").arg(n);
            auto *clave = new TqvDBComboBox(g);
            // Named from the row plus one: row 1 gives qvDBComboBox2, and row 6 gives
            // qvDBComboBox7.
            clave->setObjectName(QStringLiteral("qvDBComboBox%1").arg(n + 1));
            clave->setItems(ItemsClaveActividad());
            clave->setDataSource(&m_datos.dsModelo390_P1);
            clave->setDataField(columnaClave);
            clave->setFixedWidth(160);
            connect(clave, &QComboBox::activated, this,
                    ui::guarded([this, n](int indice) { qvDBComboBoxClaveCloseUp(n, indice); }));
            l->addWidget(clave, n, 3);
            auto *editClave = new TqvDBEdit(g);
            editClave->setObjectName(QString::fromLatin1(editsClave[n - 1]));
            editClave->setDataSource(&m_datos.dsModelo390_P1);
            editClave->setDataField(columnaClave);
            editClave->setFixedWidth(22);
            // Display only; it cannot take focus, so the key is chosen through the list beside it.
            editClave->setFocusPolicy(Qt::NoFocus);
            l->addWidget(editClave, n, 4);
            l->addWidget(editP1(g, QStringLiteral("qvDBEdit_Epigrafe_%1").arg(n),
                                QStringLiteral("P1_3_C_EPIGRAFE_%1_390").arg(n), 70),
                         n, 5);
        }
        l->addWidget(rotulo(g, QStringLiteral("Obligado a presentar la declaración anual de operaciones con terceras "
                                              "personas")),
                     7, 1, 1, 3);
        l->addWidget(marcaP1(g, QStringLiteral("qvDBEdit_Ope_3_Personas"), QStringLiteral("P1_3_D_OPE_TERC_PER_390"),
                             [this](TqvDBEdit *e) { marcaSimpleClick(e); }),
                     7, 4);
        l->addWidget(rotulo(g, QStringLiteral("Declaración conjunta: NIF y razón social")), 8, 1);
        l->addWidget(editP1(g, QStringLiteral("qvDBEdit_NIF_SujPas"), QStringLiteral("P1_3_NIF_SUJ_PAS_390"), 110), 8,
                     2, Qt::AlignLeft);
        l->addWidget(editP1(g, QStringLiteral("qvDBEdit_Razon_SujPas"), QStringLiteral("P1_3_RAZON_SOC_SUJ_PAS_390"),
                            300),
                     8, 3, 1, 3);
        l->setColumnStretch(6, 1);
    }

    // Signature of natural persons and entities without legal personality
    {
        // Signature of natural persons: thirteen label/box pairs laid three to a row.
        QGroupBox *g = grupo(contenido, QStringLiteral("4. Firma: personas físicas y entidades sin personalidad jurídica"),
                             columna);
        auto *l = new QGridLayout(g);
        struct Caja {
            const char *rotulo;
            const char *columna;
            int ancho;
        };
        static const Caja cajas[] = {
            {"NIF", "P1_4_PF_REPRE_NIF_390", 110},          {"Nombre", "P1_4_PF_REPRE_NOMBRE_390", 200},
            {"Apellidos", "P1_4_PF_REPRE_APELLIDO1_390", 260}, {"Sigla", "P1_4_PF_REPRE_SG_390", 30},
            {"Vía pública", "P1_4_PF_REPRE_VIAPUBLICA_390", 260}, {"Número", "P1_4_PF_REPRE_NUMERO_390", 50},
            {"Escalera", "P1_4_PF_REPRE_ESCALERA_390", 30},  {"Piso", "P1_4_PF_REPRE_PISO_390", 30},
            {"Puerta", "P1_4_PF_REPRE_PUERTA_390", 30},      {"Teléfono", "P1_4_PF_REPRE_TELEFONO_390", 110},
            {"Municipio", "P1_4_PF_REPRE_MUNICIPIO_390", 200}, {"Provincia", "P1_4_PF_REPRE_PROVINCIA_190", 160},
            {"Código postal", "P1_4_PF_REPRE_CP_190", 70},
        };
        int i = 0;
        for (const Caja &c : cajas) {
            // The row is i / 3, and each entry takes a label and a box column. For example, i = 4
            // gives row 1, label in column 2 and box in column 3. The thirteenth entry (i = 12)
            // sits alone on row 4.
            const int fila = i / 3, col = (i % 3) * 2;
            l->addWidget(rotulo(g, QString::fromUtf8(c.rotulo)), fila, col);
            l->addWidget(editP1(g, QStringLiteral("qvDBEdit_") + QString::fromLatin1(c.columna),
                                QString::fromLatin1(c.columna), c.ancho),
                         fila, col + 1);
            ++i;
        }
        l->setColumnStretch(6, 1);
    }

    // Signature of legal persons
    {
        QGroupBox *g = grupo(contenido, QStringLiteral("4. Firma: personas jurídicas"), columna);
        auto *l = new QGridLayout(g);
        // A Spanish-locale date picker bound to the given column and shown with the weekday and
        // month written out.
        const auto fecha = [&](const QString &columnaFecha) {
            auto *f = new TqvDBDateTimePicker(g);
            f->setObjectName(QStringLiteral("qvDBDateTimePicker_") + columnaFecha);
            f->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
            f->setDisplayFormat(QStringLiteral("  dddd,  dd'  de  'MMMM'  de  'yyyy"));
            f->setDataSource(&m_datos.dsModelo390_P1);
            f->setDataField(columnaFecha);
            f->setFixedWidth(260);
            return f;
        };
        // Signature of legal persons: place and date on the first row, then three representatives,
        // one per grid row from row 2.
        l->addWidget(rotulo(g, QStringLiteral("Lugar")), 0, 0);
        l->addWidget(editP1(g, QStringLiteral("qvDBEdit_PJ_Provincia"), QStringLiteral("P1_4_PJ_PROVINCIA_390"), 200),
                     0, 1);
        l->addWidget(rotulo(g, QStringLiteral("Fecha")), 0, 2);
        l->addWidget(fecha(QStringLiteral("P1_4_PJ_FECHA_390")), 0, 3);
        l->addWidget(rotulo(g, QStringLiteral("Representante")), 1, 1);
        l->addWidget(rotulo(g, QStringLiteral("NIF")), 1, 2);
        l->addWidget(rotulo(g, QStringLiteral("Fecha del poder")), 1, 3);
        l->addWidget(rotulo(g, QStringLiteral("Notaría")), 1, 4);
        for (int n = 1; n <= 3; ++n) {
            l->addWidget(rotulo(g, QString::number(n)), n + 1, 0);
            TqvDBEdit *nombre = editP1(g, QStringLiteral("qvDBEdit_PJ_Nombre_%1").arg(n),
                                       QStringLiteral("P1_4_PJ_PP_NOMBRE_%1_390").arg(n), 200);
            nombre->setLimiteTecleo(12);
            l->addWidget(nombre, n + 1, 1);
            l->addWidget(editP1(g, QStringLiteral("qvDBEdit_PJ_NIF_%1").arg(n),
                                QStringLiteral("P1_4_PJ_PP_NIF_%1_390").arg(n), 110),
                         n + 1, 2);
            l->addWidget(fecha(QStringLiteral("P1_4_PJ_FECHAPODER_%1_390").arg(n)), n + 1, 3);
            l->addWidget(editP1(g, QStringLiteral("qvDBEdit_PJ_Notaria_%1").arg(n),
                                QStringLiteral("P1_4_PJ_NOTARIA_%1_390").arg(n), 200),
                         n + 1, 4);
        }
        l->setColumnStretch(5, 1);
    }
    // The closing stretch keeps the groups at the top when the page is taller than its contents.
    columna->addStretch(1);
    return contenido;
}

// Puts page 1 into editing when it is browsing an active dataset with at least one row, then
// reports whether it is in Edit or Insert. It returns false on an inactive or empty page, which
// makes every click handler below do nothing.
bool TFormModelo390::EditarPagina1()
{
    TqvIBDataSet &p1 = m_datos.tModelo390_P1;
    const auto editando = [&] {
        return p1.state() == ds::DataSetState::Edit || p1.state() == ds::DataSetState::Insert;
    };
    if (!editando() && p1.active() && p1.recordCount() >= 1)
        p1.edit();
    return editando();
}

// Reads a page 1 column as text, giving an empty string when the column does not exist.
QString TFormModelo390::valorP1(const QString &Columna) const
{
    const ds::Field *campo = m_datos.tModelo390_P1.findField(Columna);
    return campo ? campo->asString() : QString();
}

// An empty value is stored as null rather than as an empty string. Unticked boxes are therefore
// null, and LeerDatosAdicionales treats any non-empty value as ticked.
void TFormModelo390::asignarP1(const QString &Columna, const QString &Valor)
{
    m_datos.tModelo390_P1.fieldByName(Columna).setValue(Valor.isEmpty() ? QVariant() : QVariant(Valor));
}

// Judges the box by the text it shows, not by the field: X becomes null and anything else becomes
// X.
void TFormModelo390::marcaSimpleClick(TqvDBEdit *Marca)
{
    if (EditarPagina1())
        asignarP1(Marca->DataField(), Marca->text() == X ? QString() : X);
}

// Ticking only opens the group boxes and leaves their values. Unticking clears each one before
// greying it, so a closed group never keeps stored answers.
void TFormModelo390::qvDBEdit_Reg_EspClick()
{
    if (!EditarPagina1())
        return;
    const bool activar = valorP1(QStringLiteral("P1_1_REG_ESP_ENTIDADES_390")) != X;
    asignarP1(QStringLiteral("P1_1_REG_ESP_ENTIDADES_390"), activar ? X : QString());
    for (TqvDBEdit *e : m_marcasGrupo) {
        if (!activar)
            asignarP1(e->DataField(), QString());
        PintarDisponible(e, activar);
    }
}

// The pressed box takes the opposite of what it shows and the other takes the reverse. Starting
// from both empty, pressing yes gives yes X and no empty; pressing yes again gives yes empty and
// no X.
void TFormModelo390::marcaParClick(TqvDBEdit *Pulsada, TqvDBEdit *Otra)
{
    if (!EditarPagina1())
        return;
    const bool marcar = Pulsada->text() != X;
    asignarP1(Pulsada->DataField(), marcar ? X : QString());
    asignarP1(Otra->DataField(), marcar ? QString() : X);
}

// Ticking dominant clears dependent and greys the dominant NIF. Unticking clears both ticks but
// leaves the NIF box as it was.
void TFormModelo390::qvDBEdit_DominanteClick()
{
    if (!EditarPagina1())
        return;
    if (qvDBEdit_Dominante->text() != X) {
        asignarP1(QStringLiteral("P1_1_DOMINANTE_390"), X);
        asignarP1(QStringLiteral("P1_1_DEPENDIENTE_390"), QString());
        PintarDisponible(qvDBEdit_NIF_Dominante, false);
    } else {
        asignarP1(QStringLiteral("P1_1_DOMINANTE_390"), QString());
        asignarP1(QStringLiteral("P1_1_DEPENDIENTE_390"), QString());
    }
}

// Dominant is cleared whichever way this goes. The dominant NIF is open exactly when dependent
// ends up ticked.
void TFormModelo390::qvDBEdit_DependienteClick()
{
    if (!EditarPagina1())
        return;
    const bool marcar = qvDBEdit_Dependiente->text() != X;
    asignarP1(QStringLiteral("P1_1_DEPENDIENTE_390"), marcar ? X : QString());
    asignarP1(QStringLiteral("P1_1_DOMINANTE_390"), QString());
    PintarDisponible(qvDBEdit_NIF_Dominante, marcar);
}

// Ticking clears the other box and opens the previous-return number. Unticking only clears the
// pressed box and closes that number. For example, with substitute ticked, pressing rectification
// ticks it, clears substitute and keeps the number open.
void TFormModelo390::sustitutivaClick(TqvDBEdit *Pulsada, TqvDBEdit *Otra)
{
    if (!EditarPagina1())
        return;
    const bool marcar = Pulsada->text() != X;
    asignarP1(Pulsada->DataField(), marcar ? X : QString());
    if (marcar)
        asignarP1(Otra->DataField(), QString());
    PintarDisponible(qvDBEdit_Num_Justificante, marcar);
}

// Sets only the shown texts. With Si false the no box shows X, so an unanswered column is
// displayed as "No".
void TFormModelo390::mostrarParLibre(ParLibre &Par, bool Si)
{
    Par.Si->setText(Si ? X : QString());
    Par.No->setText(Si ? QString() : X);
}

// The stored value is X for yes and null for no, written after the display so both agree.
void TFormModelo390::parLibreClick(ParLibre &Par)
{
    if (!EditarPagina1())
        return;
    // Both edits of a pair toggle the one answer the yes edit shows.
    const bool si = Par.Si->text() != X;
    mostrarParLibre(Par, si);
    asignarP1(Par.Columna, si ? X : QString());
}

// A negative index means nothing was chosen. Editing is started without the active-row check
// EditarPagina1 makes.
void TFormModelo390::qvDBComboBoxActividadCloseUp(int Actividad, int Indice)
{
    if (Indice < 0)
        return;
    TqvIBDataSet &p1 = m_datos.tModelo390_P1;
    if (p1.state() != ds::DataSetState::Edit && p1.state() != ds::DataSetState::Insert)
        p1.edit();
    TqvIBQuery &actividades = m_datos.qActividades;
    // List item i is matched to the query row whose recNo is i + 1, so the list is taken to hold
    // the query's rows in order. If no row matches, nothing is written, though the page stays in
    // editing.
    for (actividades.first(); !actividades.eof(); actividades.next()) {
        if (actividades.recNo() == Indice + 1) {
            // The description as the file will hold it; the heading whole,
            // since a cut code is another activity's (the confirmation tells
            // one the file cannot hold).
            const QString descripcion = QStringLiteral("P1_3_A_DESCRIPCION_%1_390").arg(Actividad);
            asignarP1(descripcion, textoColocado(descripcion, MayusculasAZ(actividades.fieldByName(
                                                                   QStringLiteral("ACTIVIDAD_ACT")).asString())));
            // The heading is copied as the query holds it.
            asignarP1(QStringLiteral("P1_3_C_EPIGRAFE_%1_390").arg(Actividad),
                      actividades.fieldByName(QStringLiteral("EPIGRAFE_IAE_ACT")).asString());
            break;
        }
    }
}

void TFormModelo390::qvDBComboBoxClaveCloseUp(int Actividad, int Indice)
{
    TqvIBDataSet &p1 = m_datos.tModelo390_P1;
    const bool editando = p1.state() == ds::DataSetState::Edit || p1.state() == ds::DataSetState::Insert;
    // The first list starts editing; the other five act only on a row in editing.
    if (!editando) {
        if (Actividad != 1)
            return;
        p1.edit();
    }
    // An index with no key gives an empty string, and then nothing is written.
    const QString clave = ClaveDeIndice(Indice);
    if (!clave.isEmpty())
        asignarP1(QStringLiteral("P1_3_B_CLAVE_%1_390").arg(Actividad), clave);
}

// Restores the on-screen state from the stored page 1 row: group boxes open only when the group
// tick is stored. The dominant NIF is open when dominant is not stored and the dependent box shows
// X. The three free pairs show yes for any non-empty stored value.
void TFormModelo390::LeerDatosAdicionales()
{
    const bool grupoActivo = valorP1(QStringLiteral("P1_1_REG_ESP_ENTIDADES_390")) == X;
    for (TqvDBEdit *e : m_marcasGrupo)
        PintarDisponible(e, grupoActivo);
    PintarDisponible(qvDBEdit_NIF_Dominante,
                     valorP1(QStringLiteral("P1_1_DOMINANTE_390")) != X && qvDBEdit_Dependiente->text() == X);
    for (ParLibre *par : {&m_criterioCaja, &m_destinatarioCaja, &m_concurso})
        mostrarParLibre(*par, !valorP1(par->Columna).isEmpty());
}
