// The 2012 filing document of a generated company: a new return made as the
// window makes it (the document header, every amount 0, the loaders over
// the company's books, its identification signed on a fixed date), its
// working values and year put back as the confirmation does, written as
// exact bytes against a golden, read back into the same values, with a
// name holding "&" kept whole; the hand-over's link names that file.
#include "empresa_modelo390.h"

#include "modelo390/engine/CargaModelo390Anterior.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/DisenoModelo390_2012.h"
#include "modelo390/engine/FicheroXmlModelo390_2012.h"
#include "modelo390/engine/NuevaLiquidacionModelo390_2012.h"
#include "modelo390/engine/RegistroModelo390_2012.h"
#include "modelo390/engine/ServicioWebModelo390_2012.h"
#include "platform/dataset/Field.h"
#include "platform/xmldataset/XmlRecordDataSet.h"
#include "platform/xmldataset/XmlRecordFile.h"
#include "platform/xmldataset/XmlRecordLayout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using empresa390::EmpresaModelo390;

const QString NombreConAmpersand = QStringLiteral("PEREZ & HIJOS <ASOCIADOS>, S.L.");

fixtures::DemoCompanyOptions opciones()
{
    fixtures::DemoCompanyOptions o;
    o.seed = 2012;
    o.fiscalYear = 2012;
    o.vatBookEntries = 300;
    return o;
}

QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(sin fichero)");
}

// A field set as the window sets it: a text cut to the field's size.
void asignar(xmlds::XmlRecordDataSet &Registro, const QString &Campo, const QVariant &Valor)
{
    ds::Field &f = Registro.fieldByName(Campo);
    if (f.dataType() == ds::FieldType::String)
        f.setValue(Valor.toString().left(f.size()));
    else
        f.setValue(Valor);
}

// "  Nueva Liquidación" and the confirmation's own steps over the record,
// signed on Hoy; the window's texts the document reads.
QHash<QString, QString> nuevaLiquidacion(EmpresaModelo390 &Empresa, xmlds::XmlRecordDataSet &Registro, const QDate &Hoy)
{
    const DisenoModelo390 &diseno = DisenoModelo390_2012();
    Registro.loadRecord(std::nullopt);
    Registro.append();
    for (const auto &[campo, valor] : CabeceraNuevaLiquidacion2012())
        asignar(Registro, campo, valor);
    for (ds::Field *f : Registro.fields()) {
        if (f->dataType() == ds::FieldType::Float)
            f->setAsFloat(0);
        else if (f->dataType() == ds::FieldType::Integer)
            f->setAsInteger(0);
    }
    ValoresCasillas valores;
    for (const Casilla &c : diseno.catalogo.casillas())
        valores.asignar(c.clave, Registro.fieldByName(c.columna).value());
    const ResultadoPagina6 pagina6 = CargarModelo390Anterior(diseno, *Empresa.datos.qConsultas.database(),
                                                             *Empresa.datos.qConsultas.transaction(), Decimales, valores);
    for (const Casilla &c : diseno.catalogo.casillas()) {
        ds::Field &f = Registro.fieldByName(c.columna);
        if (valores.contiene(c.clave) && f.value() != valores.valor(c.clave))
            f.setValue(valores.valor(c.clave));
    }
    const auto empresa = [&](const char *c) { return Empresa.empresa.fieldByName(QString::fromLatin1(c)).asString(); };
    for (const auto &[campo, valor] : IdentificacionNuevaLiquidacion2012(empresa, QStringLiteral("2012"), Hoy))
        asignar(Registro, campo, valor);
    for (const QString &campo : CamposFiltrarCartateres()) {
        ds::Field &f = Registro.fieldByName(campo);
        if (!f.isNull())
            f.setAsString(FiltrarCartateres(f.asString()));
    }
    // The confirmation: the working values of page 6 and the year.
    asignar(Registro, QStringLiteral("ComCuotasEjercicioAnteriorTerrC"), 0.0);
    asignar(Registro, QStringLiteral("EntregasIntracomunitariasExenta"), pagina6.EntregasIntracomunitariasExentas);
    asignar(Registro, QStringLiteral("ExportacionesExentasConDrchoDed"), pagina6.ExportacionesExentasConDrchoDedu);
    asignar(Registro, QStringLiteral("EntregasBienesInstalacionOtrosE"), pagina6.EntregasBienesInstalacionOtrosEM);
    asignar(Registro, QStringLiteral("IdDoc_Ejercicio"), 2012);
    Registro.post();

    const PoderModelo390_2012 poder = PrimerPoderModelo390_2012(empresa);
    return {{"qvDBEditNombre_1", poder.Nombre},
            {"qvDBEditNif_1", poder.Nif},
            {"qvDBEditNotaria_1", poder.Notaria},
            {"qvDBEditConcursoAcreedores_1", "NO"}};
}

TEST(FicheroXmlModelo390_2012Empresa, AGeneratedCompanysDocumentAsExactBytesThatReadsBack)
{
    EmpresaModelo390 empresa(opciones());
    empresa.ejecutar(QStringLiteral("UPDATE EMPRESAS SET NOMBREFISCAL_EMP = '%1'").arg(NombreConAmpersand));
    empresa.empresa.close();
    empresa.empresa.open();
    ASSERT_TRUE(QDir(empresa.carpeta.path()).mkpath(QStringLiteral("Mod_Oficiales/Modelo390")));
    QTemporaryDir aeat;
    places::setAeatFolder(aeat.path());

    xmlds::XmlRecordDataSet registro(RegistroModelo390_2012());
    const QHash<QString, QString> controles = nuevaLiquidacion(empresa, registro, QDate(2013, 1, 30));
    const ds::RecordValues escrito = registro.currentValues();
    const QString nif = empresa.empresa.fieldByName(QStringLiteral("DNI_EMP")).asString();
    const DestinosFicheroXml destinos =
        GenerarficheroXMLModelo390_2012(escrito, controles, nif, QStringLiteral("2012"));
    // The hand-over's link names the agency copy just written.
    EXPECT_TRUE(EnlaceCopiaAgenciaModelo390_2012(ServicioWebModelo390_2012::Validar, nif, QStringLiteral("2012"))
                    .toEncoded()
                    .endsWith("&EXT=?FIC=" + QUrl::toPercentEncoding(destinos.Copia)));
    places::setAeatFolder(QString());

    const QByteArray bytes = leer(destinos.Principal);
    EXPECT_EQ(leer(destinos.Copia), bytes);
    EXPECT_TRUE(bytes.contains("<RazonSocial>PEREZ &amp; HIJOS &lt;ASOCIADOS&gt;, S.L.</RazonSocial>\r\n"));
    EXPECT_TRUE(bytes.contains("<Dia>30</Dia>\r\n"));
    const QString dorado = QStringLiteral(NUBRA_SOURCE_DIR "/tests/modelo390/xml/MOD390_2012_empresa_generada.xml");
    if (qEnvironmentVariableIsSet("NUBRA_ESCRIBIR_DORADOS")) {
        QFile f(dorado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    EXPECT_EQ(bytes, leer(dorado));

    // Read back as the window opens it: every value the document carries
    // comes back as it was (an amount at the four decimals the field
    // keeps); what its presence rules leave out is an amount of 0, a text
    // without value, or the natural person's tax id of an entity.
    const ds::RecordValues leido = xmlds::readXmlRecordFile(RegistroModelo390_2012(), destinos.Principal);
    const std::vector<xmlds::XmlRecordField> &campos = RegistroModelo390_2012().fields();
    const auto diezmilesimas = [](const QVariant &v) { return qRound64(v.toDouble() * 10000); };
    int conImporte = 0;
    for (int i = 0; i < int(campos.size()); ++i) {
        const xmlds::XmlRecordField &campo = campos[size_t(i)];
        if (campo.path.isEmpty() || campo.name.startsWith(QLatin1String("Tipo16_")))
            continue;
        const std::string nombre = campo.name.toStdString();
        const bool importe = campo.kind == xmlds::XmlValueKind::Amount;
        if (leido[i].isValid() && importe) {
            EXPECT_EQ(diezmilesimas(leido[i]), diezmilesimas(escrito[i])) << nombre;
            conImporte += leido[i].toDouble() != 0;
        } else if (leido[i].isValid()) {
            EXPECT_EQ(leido[i], escrito[i]) << nombre;
        } else if (importe) {
            EXPECT_EQ(escrito[i].toDouble(), 0.0) << nombre;
        } else if (campo.name != QLatin1String("Ident_NIF1")) {
            EXPECT_TRUE(escrito[i].toString().trimmed().isEmpty() || escrito[i].toString() == QLatin1String("0"))
                << nombre << " " << escrito[i].toString().toStdString();
        }
    }
    EXPECT_GT(conImporte, 20) << "the books gave amounts";
    EXPECT_EQ(leido[RegistroModelo390_2012().indexOf(QStringLiteral("RazonSocial1"))].toString(), NombreConAmpersand);
}

} // namespace
