// The recalculation of the 2012 and 2011 windows holds every amount it
// computes to the company's decimals: two large quotas whose difference
// carries the residue of binary arithmetic (17963,73 - 17788,63 is
// 175,100000000002) give a result of 175,10 in the boxes, the record and
// the filed document, and every total filed is the sum of its filed
// parts. A recalculation refused (a total the return cannot hold) changes
// no box; the confirmation refuses a stored return whose total is not the
// sum of its boxes, naming it, and writes nothing (the 2011 window filed a
// stale result after refusing a recalculation half-way). A kept pro-rata
// box whose typed value is refused takes back what was confirmed in it.
#include "capas_anterior.h"
#include "instalacion_xml_modelo390.h"
#include "teclear_casilla.h"

#include "app/FormatoNumerico.h"
#include "components/qvBoton.h"
#include "components/qvDBEdit.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CatalogoModelo390_2011.h"
#include "modelo390/engine/CatalogoModelo390_2012.h"
#include "modelo390/engine/SumaCasillas.h"
#include "platform/xmldataset/XmlRecordFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using anterior390::Capa;
using anterior390::Instalacion;

const CatalogoCasillas &catalogo(const Capa &c)
{
    return c.ejercicio == 2011 ? CatalogoModelo390_2011() : CatalogoModelo390_2012();
}

const xmlds::XmlRecordLayout &registro(const Capa &c)
{
    return c.ejercicio == 2011 ? RegistroModelo390_2011() : RegistroModelo390_2012();
}

// A stored return whose deductions (box 558 of section 1, so 49 and 64)
// are Deducciones, its result negative: every total the sum of its boxes.
QHash<QString, double> conDeducciones(double Deducciones, double Base)
{
    return {{QStringLiteral("Tipo18_BI7"), Base},
            {QStringLiteral("Tipo18_Cuota7"), Deducciones},
            {QStringLiteral("Total_BI1"), Base},
            {QStringLiteral("Total_Cuota1"), Deducciones},
            {QStringLiteral("SumDeducciones"), Deducciones},
            {QStringLiteral("ResRegGeneral"), -Deducciones},
            {QStringLiteral("LiqAnual_SumResultados"), -Deducciones},
            {QStringLiteral("ResLiquidacion"), -Deducciones},
            {QStringLiteral("ImporteACompensarUltimoPeriodo"), Deducciones}};
}

void guardar(const Instalacion &i, const Capa &c, const QHash<QString, double> &Importes)
{
    QFile f(i.guardada());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.guardada(Importes));
}

QString mostrado(TFormModelo390Anterior &Ventana, const QString &Columna)
{
    auto *e = Ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_") + Columna);
    return e ? e->text() : QStringLiteral("(sin casilla)");
}

QString importe(double Valor)
{
    return FormatearNumero(QStringLiteral("#,##0.00"), Valor);
}

// Every box of the catalogue as the window shows it.
QHash<QString, QString> casillasMostradas(TFormModelo390Anterior &Ventana, const Capa &c)
{
    QHash<QString, QString> mostradas;
    for (const Casilla &k : catalogo(c).casillas())
        mostradas.insert(k.columna, mostrado(Ventana, k.columna));
    return mostradas;
}

// The amount a field of the stored (filed) document holds, "" as 0.
double filado(const ds::RecordValues &Documento, const Capa &c, const QString &Columna)
{
    const QString texto = Documento[registro(c).indexOf(Columna)].toString();
    return texto.isEmpty() ? 0.0 : texto.toDouble();
}

// Every total the agency checks against its boxes (pages 2 to 4 and the
// annual settlement 84 and 86) is, in the filed document, the sum of the
// boxes filed, to the cent.
void totalesComoSusPartes(const Capa &c, const ds::RecordValues &Documento)
{
    const CatalogoCasillas &cat = catalogo(c);
    for (const SumaCasillas &s : cat.sumas()) {
        const ClaveCasilla &d = s.destino;
        const bool comprobada = (d.pagina >= 2 && d.pagina <= 4)
                                || (d.pagina == 6 && (d.casilla == QLatin1String("84") || d.casilla == QLatin1String("86")));
        if (!comprobada)
            continue;
        long double partes = 0;
        for (const SumaCasillas::Termino &t : s.terminos)
            partes += t.signo * static_cast<long double>(filado(Documento, c, cat.casilla(t.casilla).columna));
        const double total = filado(Documento, c, cat.casilla(d).columna);
        EXPECT_EQ(std::llround(double(partes) * 100), std::llround(total * 100))
            << "casilla " << d.casilla.toStdString() << " de la página " << d.pagina;
        // Filed to the cent: no residue of binary arithmetic.
        EXPECT_LT(std::fabs(total * 100 - double(std::llround(total * 100))), 1e-6) << d.casilla.toStdString();
    }
}

// Pairs of large quotas whose difference carries binary noise: box 01
// (4 %) typed with real keys gives quota 02, then 33, 34, 47, and 65 =
// 47 - 64 against the stored deductions; 84, 86 and 98 follow.
TEST(RecalculoImportes, LargeQuotasGiveTotalsToTheCentInTheBoxesTheRecordAndTheFiledDocument)
{
    const struct {
        const char *base;   // typed into box 01
        double cuota;       // its quota at 4 %
        double deducciones; // stored in box 558, so 49 and 64
        double baseDeducida;
    } casos[] = {
        {"449093,25", 17963.73, 17788.63, 98825.72},
        {"500002,50", 20000.10, 19825.00, 110138.89},
        {"449.093,25", 17963.73, 17788.63, 98825.72},
    };
    for (const Capa &c : {anterior390::capa2011(), anterior390::capa2012()}) {
        for (const auto &caso : casos) {
            SCOPED_TRACE(std::to_string(c.ejercicio) + " " + caso.base);
            Instalacion i(c);
            guardar(i, c, conDeducciones(caso.deducciones, caso.baseDeducida));
            std::unique_ptr<TFormModelo390Anterior> ventana = c.ventana(i.empresa.datos);
            empresa390::mostrarActiva(*ventana);
            i.empresa.dialogos.clear();
            TeclearCasilla(*ventana, QStringLiteral("Tipo4_BI1"), QString::fromLatin1(caso.base));
            ASSERT_TRUE(i.empresa.dialogos.shown().empty()) << i.empresa.dialogos.shown().front().text.toStdString();

            const double resultado = std::round((caso.cuota - caso.deducciones) * 100) / 100;
            const QString cuota = importe(caso.cuota);
            for (const auto &[columna, esperado] :
                 {std::pair{"Tipo4_Cuota1", cuota}, std::pair{"TipoX_Cuota4", cuota},
                  std::pair{"TotalCuotasIVA", cuota}, std::pair{"SumDeducciones", importe(caso.deducciones)},
                  std::pair{"ResRegGeneral", importe(resultado)}, std::pair{"LiqAnual_SumResultados", importe(resultado)},
                  std::pair{"ResLiquidacion", importe(resultado)},
                  std::pair{"ImporteADevolverUltimoPeriodo", importe(resultado)}})
                EXPECT_EQ(mostrado(*ventana, QString::fromLatin1(columna)), esperado) << columna;

            anterior390::confirmar(i, c, *ventana);
            const ds::RecordValues documento = xmlds::readXmlRecordFile(registro(c), i.guardada());
            EXPECT_EQ(filado(documento, c, QStringLiteral("ResRegGeneral")), resultado);
            totalesComoSusPartes(c, documento);
            // The agency's copy carries the same result.
            EXPECT_TRUE(empresa390::leerFichero(i.copia()).contains(QByteArray::number(resultado, 'f', 1)))
                << empresa390::leerFichero(i.copia()).toStdString();
        }
    }
}

// A base that takes box 33 beyond what the return holds (9.999.999.999,9999)
// is refused naming the base and the total: every box stays as it was, the
// base back at its amount; a later confirmation files the return as it was.
TEST(RecalculoImportes, ARefusedRecalculationChangesNoBox)
{
    for (const Capa &c : {anterior390::capa2011(), anterior390::capa2012()}) {
        SCOPED_TRACE(c.ejercicio);
        Instalacion i(c);
        guardar(i, c, conDeducciones(17788.63, 98825.72));
        std::unique_ptr<TFormModelo390Anterior> ventana = c.ventana(i.empresa.datos);
        empresa390::mostrarActiva(*ventana);
        TeclearCasilla(*ventana, QStringLiteral("Tipo4_BI1"), QStringLiteral("449093,25"));
        const QHash<QString, QString> antes = casillasMostradas(*ventana, c);
        ASSERT_EQ(antes.value(QStringLiteral("ResRegGeneral")), QStringLiteral("175,10"));

        i.empresa.dialogos.clear();
        TeclearCasilla(*ventana, QStringLiteral("Tipo4_BI3"), QStringLiteral("9999999999"));
        ASSERT_EQ(i.empresa.dialogos.shown().size(), 1u) << i.empresa.dialogos.kinds().join(' ').toStdString();
        const QString aviso = i.empresa.dialogos.shown()[0].text;
        EXPECT_TRUE(aviso.startsWith(QStringLiteral("La casilla 07 de la página 2 no admite ese importe: con él, la "
                                                     "casilla 33 de la página 2 pasaría a ")))
            << aviso.toStdString();
        EXPECT_EQ(casillasMostradas(*ventana, c), antes);

        anterior390::confirmar(i, c, *ventana);
        const ds::RecordValues documento = xmlds::readXmlRecordFile(registro(c), i.guardada());
        EXPECT_EQ(filado(documento, c, QStringLiteral("ResRegGeneral")), 175.1);
        EXPECT_EQ(filado(documento, c, QStringLiteral("Tipo4_BI3")), 0.0);
        totalesComoSusPartes(c, documento);
    }
}

// A stored return whose result is not 47 - 64 (a stale 65, as a refusal
// half-way left it) is not filed: the confirmation names box 65, what it
// holds and what its boxes give, and an open box whose change adds it up
// again, and writes nothing; the step taken as named, the return is filed.
TEST(RecalculoImportes, TheConfirmationRefusesATotalThatIsNotTheSumOfItsBoxes)
{
    for (const Capa &c : {anterior390::capa2011(), anterior390::capa2012()}) {
        SCOPED_TRACE(c.ejercicio);
        Instalacion i(c);
        QHash<QString, double> importes = conDeducciones(17788.63, 98825.72);
        importes.insert(QStringLiteral("Tipo4_BI1"), 449093.25);
        importes.insert(QStringLiteral("Tipo4_Cuota1"), 17963.73);
        importes.insert(QStringLiteral("TipoX_BI4"), 449093.25);
        importes.insert(QStringLiteral("TipoX_Cuota4"), 17963.73);
        importes.insert(QStringLiteral("TotalCuotasIVA"), 17963.73);
        importes.insert(QStringLiteral("ResRegGeneral"), -5253.10);
        importes.insert(QStringLiteral("LiqAnual_SumResultados"), 175.10);
        importes.insert(QStringLiteral("ResLiquidacion"), 175.10);
        guardar(i, c, importes);
        const QByteArray guardada = empresa390::leerFichero(i.guardada());
        std::unique_ptr<TFormModelo390Anterior> ventana = c.ventana(i.empresa.datos);
        empresa390::mostrarActiva(*ventana);
        i.empresa.dialogos.clear();
        QTest::mouseClick(ventana->control<TqvBoton>(QStringLiteral("qvBotonConfirmarDeclaracion")), Qt::LeftButton);
        ASSERT_EQ(i.empresa.dialogos.shown().size(), 1u) << i.empresa.dialogos.kinds().join(' ').toStdString();
        // The refusal names an open box that adds up to 65, and the step.
        const QRegularExpressionMatch paso =
            QRegularExpression(QStringLiteral("^La casilla 65 de la página 4 tiene -5\\.253,10, pero las casillas que "
                                              "la forman dan 175,10: teclee otro importe en la casilla (\\w+) de la "
                                              "página (\\d) y salga de ella para que se sume de nuevo \\(después "
                                              "puede volver a teclear el que tenía\\) antes de confirmar la "
                                              "declaración\\.$"))
                .match(i.empresa.dialogos.shown()[0].text);
        ASSERT_TRUE(paso.hasMatch()) << i.empresa.dialogos.shown()[0].text.toStdString();
        EXPECT_EQ(empresa390::leerFichero(i.guardada()), guardada);
        EXPECT_TRUE(QDir(i.aeat.path()).entryList(QDir::Files).isEmpty());

        // The step taken as named: another amount, then the one before.
        const Casilla *nombrada = catalogo(c).buscar({paso.captured(2).toInt(), paso.captured(1)});
        ASSERT_NE(nombrada, nullptr);
        auto *edit = ventana->control<TqvDBEdit>(QStringLiteral("qvDBEdit_") + nombrada->columna);
        ASSERT_TRUE(edit && edit->isEnabled());
        const QString antes = edit->text();
        TeclearCasilla(*ventana, nombrada->columna, QStringLiteral("1,23"));
        if (antes.isEmpty())
            VaciarCasilla(*ventana, nombrada->columna, Qt::Key_Delete);
        else
            TeclearCasilla(*ventana, nombrada->columna, antes);
        anterior390::confirmar(i, c, *ventana);
        const ds::RecordValues documento = xmlds::readXmlRecordFile(registro(c), i.guardada());
        EXPECT_EQ(filado(documento, c, QStringLiteral("ResRegGeneral")), 175.1);
        totalesComoSusPartes(c, documento);
    }
}

// A kept pro-rata percentage typed and confirmed without leaving the box,
// then typed beyond 100: the refusal puts back what was confirmed (the box
// was emptied, and the next confirmation filed the row without it).
TEST(RecalculoImportes, ARefusedKeptProRataBoxTakesBackWhatWasConfirmed)
{
    for (const Capa &c : {anterior390::capa2012(), anterior390::capa2011()}) {
        SCOPED_TRACE(c.ejercicio);
        Instalacion i(c);
        std::unique_ptr<TFormModelo390Anterior> ventana = c.ventana(i.empresa.datos);
        empresa390::mostrarActiva(*ventana);
        QTest::mouseClick(ventana->control<TqvBoton>(QStringLiteral("qvBotonNuevaLiquidacion")), Qt::LeftButton);
        auto *cnae = ventana->control<QLineEdit>(QStringLiteral("qvDBEdit_Pro_CNAE_2"));
        auto *porcentaje = ventana->control<QLineEdit>(QStringLiteral("qvDBEdit_Pro_PocProrrata_2"));
        ASSERT_NE(porcentaje, nullptr);
        MostrarPaginaDe(ventana->PageControl1(), porcentaje);
        cnae->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return cnae->hasFocus(); }));
        QTest::keyClicks(cnae, QStringLiteral("4711"));
        QTest::keyClick(cnae, Qt::Key_Tab);
        porcentaje->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return porcentaje->hasFocus(); }));
        QTest::keyClicks(porcentaje, QStringLiteral("40,5"));
        // Confirmed with the box still being typed in, as the button takes
        // no focus.
        i.empresa.dialogos.clear();
        QTest::mouseClick(ventana->control<TqvBoton>(QStringLiteral("qvBotonConfirmarDeclaracion")), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(i.empresa.dialogos.kinds(), c.avisos) << i.empresa.dialogos.shown().front().text.toStdString();
        ASSERT_TRUE(porcentaje->hasFocus());

        i.empresa.dialogos.clear();
        porcentaje->selectAll();
        QTest::keyClicks(porcentaje, QStringLiteral("150"));
        QTest::keyClick(porcentaje, Qt::Key_Tab);
        ASSERT_EQ(i.empresa.dialogos.shown().size(), 1u) << i.empresa.dialogos.kinds().join(' ').toStdString();
        EXPECT_EQ(porcentaje->text(), QStringLiteral("40,5"));

        // The 2012 document files the row with it again (the 2011 return,
        // stored, confirms again only once a box of its record changes).
        if (c.ejercicio == 2012) {
            anterior390::confirmar(i, c, *ventana);
            EXPECT_TRUE(empresa390::leerFichero(i.copia()).contains("<Porc>40.5</Porc>"))
                << empresa390::leerFichero(i.copia()).toStdString();
        }
    }
}

} // namespace
