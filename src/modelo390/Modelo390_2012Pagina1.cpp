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

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Boxes whose keys start with "Concurso" are 34 wide, the rest 22. For writable boxes, each user
// edit is stored in m_marcas at once; textEdited is not emitted by setText, so mostrarMarcas does
// not feed back into it.
QLineEdit *TFormModelo390_2012::marca(QWidget *Padre, const QString &Clave, bool Escribible)
{
    QLineEdit *e = editLibre(Padre, Clave, Clave.startsWith(QLatin1String("Concurso")) ? 34 : 22);
    e->setReadOnly(!Escribible);
    if (Escribible)
        connect(e, &QLineEdit::textEdited, this, [this, Clave](const QString &t) { m_marcas.asignar(Clave, t); });
    registrarMarca(e, Clave, Escribible);
    return e;
}

// The group number is kept in m_marcas under "NumGrupo", like the other page 1 answers.
QLineEdit *TFormModelo390_2012::editNumGrupo(QWidget *Padre)
{
    QLineEdit *grupoNum = editLibre(Padre, QStringLiteral("NumGrupo"), 80);
    connect(grupoNum, &QLineEdit::textEdited, this,
            [this](const QString &t) { m_marcas.asignar(QStringLiteral("NumGrupo"), t); });
    return grupoNum;
}

// A disabled box ignores the click. Otherwise the click goes to m_marcas and every box is
// repainted, because one answer can enable or disable others.
void TFormModelo390_2012::marcaClick(const QString &Clave)
{
    if (!m_libres.value(Clave)->isEnabled())
        return;
    m_marcas.Click(Clave);
    mostrarMarcas();
}

// The texts come from m_marcas. The group boxes, the second insolvency box, the earlier return's
// number and the dominant entity's NIF are enabled only while their answer is active.
void TFormModelo390_2012::mostrarMarcas()
{
    for (auto it = NombresMarcas().begin(); it != NombresMarcas().end(); ++it)
        m_libres.value(it.key())->setText(m_marcas.texto(it.key()));
    m_libres.value(QStringLiteral("NumGrupo"))->setText(m_marcas.texto(QStringLiteral("NumGrupo")));
    for (const QString &c : MarcasModelo390_2012::ClavesGrupo())
        PintarDisponible(m_libres.value(c), m_marcas.activa(c));
    PintarDisponible(m_libres.value(QStringLiteral("ConcursoAcreedores_2")),
                     m_marcas.activa(QStringLiteral("ConcursoAcreedores_2")));
    PintarDisponible(qvDBEdit_Num_Decl_Anter, m_marcas.activa(QStringLiteral("JustDecAnterior")));
    PintarDisponible(qvDBEdit_Nif_Dominante, m_marcas.activa(QStringLiteral("NIFEntidadDominante")));
}

// The groups are stacked top to bottom: accrual, taxpayer, statistics, joint return,
// representative and signature. The final stretch keeps them at the top.
QWidget *TFormModelo390_2012::construirPagina1()
{
    auto *contenido = new QWidget;
    auto *columna = new QVBoxLayout(contenido);
    const auto rotulo = [](QWidget *padre, const QString &texto) { return new QLabel(texto, padre); };

    {
        // Adds the insolvency row under the accrual group's first row: two captions, each followed
        // by its box.
        QGridLayout *l = grupoDevengo(contenido, columna);
        QWidget *g = l->parentWidget();
        l->addWidget(rotulo(g, QStringLiteral("Declarado en concurso de acreedores por auto desde el 31-10-2012")), 1, 0, 1, 3);
        l->addWidget(marca(g, QStringLiteral("ConcursoAcreedores_1"), true), 1, 3);
        l->addWidget(rotulo(g, QStringLiteral("Autoliquidaciones del último período de concurso")), 1, 4);
        l->addWidget(marca(g, QStringLiteral("ConcursoAcreedores_2"), true), 1, 5, Qt::AlignLeft);
    }
    grupoSujetoPasivo(contenido, columna);
    {
        QGroupBox *g = grupo(contenido, QStringLiteral("Datos estadísticos"), columna);
        auto *l = new QGridLayout(g);
        int f = 0;
        int c = 0;
        // Header row of five captions; the empty one stands over the code column.
        for (const char *t : {"Actividad", "Descripción", "Clave", "", "Epígrafe IAE"})
            l->addWidget(rotulo(g, QString::fromUtf8(t)), f, c++);
        const char *const nombresActividad[] = {"qvDBComboBoxActividad_1",  "qvDBComboBoxActividad_2",
                                                "qvDBComboBoxActividad_33", "qvDBComboBoxActividad_44",
                                                "qvDBComboBoxActividad_55", "qvDBComboBoxActividad_66"};
        // Six activity rows. Row 0 is bound to the record's Pral_ fields and row 1 to its Otras_
        // fields. Rows 2 to 5 are free edits numbered 1 to 4, which CargarDatosAdicionales keeps;
        // row 2 therefore uses OtrasDescripcion_1.
        for (int fila = 0; fila < 6; ++fila) {
            ++f;
            QComboBox *actividad = listaActividad(g, QString::fromLatin1(nombresActividad[fila]), fila + 1);
            QComboBox *clave = listaClave(g, QStringLiteral("qvDBComboBox%1").arg(fila + 2));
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
        // The third-party declaration box follows the last activity row, aligned under the code
        // column.
        l->addWidget(rotulo(g, QStringLiteral("Obligado a presentar la declaración anual de operaciones con terceras personas")),
                     ++f, 0, 1, 3);
        l->addWidget(marca(g, QStringLiteral("OpTercerasPax"), true), f, 3);
        l->setColumnStretch(5, 1);
    }
    grupoConjunta(contenido, columna);
    grupoRepresentante(contenido, columna);
    grupoFirma(contenido, columna);
    columna->addStretch(1);
    return contenido;
}

QWidget *TFormModelo390_2012::construirProrratas()
{
    // Row 1 (boxes 114 to 118) shows the main activity again, as row 2
    // shows the other one: beside its caption, before its boxes.
    if (TqvDBEdit *cnae = m_editsCasillas.value(QStringLiteral("CNAE"))) {
        // Only the first horizontal line that holds the CNAE box gets the main activity's
        // description, at position 1 and disabled. Without a CNAE box nothing is added.
        for (QHBoxLayout *linea : cnae->parentWidget()->findChildren<QHBoxLayout *>()) {
            if (linea->indexOf(cnae) < 0)
                continue;
            TqvDBEdit *pral = editCampo(cnae->parentWidget(), QStringLiteral("qvDBEdit_Pro_Actividad_1"),
                                        QStringLiteral("Pral_Descripcion"), 250);
            PintarDisponible(pral, false);
            linea->insertWidget(1, pral);
            break;
        }
    }
    // Each caption after the first spans two columns (a box number and its edit), so the captions
    // start at columns 0, 1, 3, 5, 7 and 9, and column 11 takes the stretch.
    auto *g = new QGroupBox(QStringLiteral("Prorratas: actividades 2 a 5"));
    auto *l = new QGridLayout(g);
    int c = 0;
    for (const char *t : {"Actividad", "CNAE", "Importe total", "Con derecho a deducción", "Tipo", "% prorrata"}) {
        l->addWidget(new QLabel(QString::fromUtf8(t), g), 0, c, 1, c == 0 ? 1 : 2);
        c += c == 0 ? 1 : 2;
    }
    // Activities 2 to 5 sit on grid rows 1 to 4. Activity 2 shows the record's Otras_Descripcion,
    // disabled; activities 3 to 5 are free edits. Each of the five fields puts its box number at
    // column 2c-1 and its edit at 2c, for c from 1 to 5.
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
            l->addWidget(NumeroCasillaProrrata(g, fila, c - 1), fila - 1, 2 * c - 1);
            l->addWidget(e, fila - 1, 2 * c);
            ++c;
        }
    }
    l->setColumnStretch(11, 1);
    return g;
}

// Code lists from the third row on write into the free edit one lower, so row 2 fills OtrasClave_1
// and the record is not touched. The first two rows put the record into editing, even when no code
// was chosen. An empty code leaves the text as it was.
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

// The record is put into editing before it is known whether an activity was chosen. Tag 1 fills
// the main activity, uppercased and cut to 40 characters with a 5-character heading. Tag 2 fills
// the other activity with the same limits but no uppercasing. Tags 3 and above go uncut into the
// free edits, tag 3 into OtrasDescripcion_1.
void TFormModelo390_2012::qvDBComboBoxActividad_2CloseUp(QComboBox *Lista)
{
    editarRegistro();
    const int tag = Lista->property("Tag").toInt();
    QString nombre;
    QString epigrafe;
    if (!actividadElegida(Lista, nombre, epigrafe))
        return;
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
