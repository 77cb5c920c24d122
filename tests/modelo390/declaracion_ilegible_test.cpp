// A stored 2012 or 2011 return that cannot be read whole: the opening says
// so and touches no file (a 2012 document its section does not name is no
// cut-short confirmation while it does not read), and no confirmation,
// before or after a new return, writes over the stored document, its
// additional data or the agency copy.
#include "capas_anterior.h"

#include "modelo390/engine/OtrosXmlModelo390_2012.h"
#include "platform/system/IniFile.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using anterior390::Capa;
using anterior390::Instalacion;
using empresa390::leerFichero;

void escribir(const QString &Ruta, const QByteArray &Bytes)
{
    QFile f(Ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(Bytes), Bytes.size());
}

void pulsar(TFormModelo390Anterior &Ventana, const char *Boton)
{
    QTest::mouseClick(Ventana.control<TqvBoton>(QString::fromLatin1(Boton)), Qt::LeftButton);
    QApplication::processEvents();
}

TEST(DeclaracionIlegible, AStoredReturnReadInPartIsNeverConfirmedOver)
{
    const QString leidaEnParte = QStringLiteral("La declaración guardada no se ha podido leer entera");
    const struct {
        const char *caso;
        Capa capa;
        // The stored document from a valid one, and the additional data of
        // the company's section (none: no section), which name the valid
        // document when firmada, as its confirmation left them.
        std::function<QByteArray(const QByteArray &)> documento;
        QHash<QString, QString> adicionales;
        bool firmada;
        // What the notice names first.
        QString motivo;
    } casos[] = {
        {"2012, an amount in the thousands form",
         anterior390::capa2012(),
         [](const QByteArray &Valido) {
             // Pro-rata row 1 as a Spanish user writes its amount.
             QByteArray d = Valido;
             d.replace("</AEATIVA2012>",
                       "<Prorratas><Pro><CNAE>4711</CNAE><ImpOper>1.000,50</ImpOper></Pro></Prorratas></AEATIVA2012>");
             return d;
         },
         {},
         true,
         QStringLiteral("el campo ImpOper no admite el valor \"1.000,50\"")},
        {"2012, an amount kept apart that is no number",
         anterior390::capa2012(),
         [](const QByteArray &Valido) { return Valido; },
         {{QStringLiteral("Tipo16_BI1"), QStringLiteral("9x")}},
         false,
         QStringLiteral("el dato Tipo16_BI1 de la sección OTROS_B12345678_2012 no admite el valor \"9x\"")},
        {"2011, a document cut short",
         anterior390::capa2011(),
         [](const QByteArray &Valido) { return Valido.left(Valido.size() / 2); },
         {},
         false,
         QStringLiteral("no es un documento XML válido")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Instalacion i(c.capa);
        // Box 6 in 2011, box 01 in 2012.
        const QByteArray valido = c.capa.guardada(
            {{c.capa.ejercicio == 2011 ? QStringLiteral("Tipo4_BI3") : QStringLiteral("Tipo4_BI1"), 1000.0}});
        const QByteArray documento = c.documento(valido);
        ASSERT_NE(documento, c.adicionales.isEmpty() ? valido : QByteArray()) << valido.toStdString();
        ASSERT_NO_FATAL_FAILURE(escribir(i.guardada(), documento));
        ASSERT_NO_FATAL_FAILURE(escribir(i.copia(), valido));
        QHash<QString, QString> seccion = c.adicionales;
        if (c.firmada)
            seccion.insert(QStringLiteral("HuellaXML"), HuellaOtrosXml(valido));
        if (!seccion.isEmpty()) {
            IniFile::update(RutaOtrosXml(), [&](IniFile &ini) {
                for (auto it = seccion.begin(); it != seccion.end(); ++it)
                    ini.writeString(SeccionOtrosXml(i.nif, i.ejercicio), it.key(), it.value());
            });
        }
        const QByteArray adicionales = leerFichero(RutaOtrosXml());
        const auto sinCambios = [&](const char *Momento) {
            SCOPED_TRACE(Momento);
            EXPECT_EQ(leerFichero(i.guardada()), documento);
            EXPECT_EQ(leerFichero(i.copia()), valido);
            EXPECT_EQ(leerFichero(RutaOtrosXml()), adicionales);
            EXPECT_TRUE(i.navegador.opened().isEmpty());
            EXPECT_FALSE(QFile::exists(i.carpetaValidador.filePath(QStringLiteral("recibido.txt"))));
        };

        std::unique_ptr<TFormModelo390Anterior> ventana = c.capa.ventana(i.empresa.datos);
        ASSERT_NO_FATAL_FAILURE(empresa390::mostrarActiva(*ventana));
        ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
        const QString aviso = i.empresa.dialogos.shown()[0].text;
        EXPECT_TRUE(aviso.contains(c.motivo)) << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(leidaEnParte)) << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(QDir::toNativeSeparators(i.guardada()))) << aviso.toStdString();

        // The confirmation is refused with the same words, as it is after a
        // new return made from the books.
        for (const bool nueva : {false, true}) {
            SCOPED_TRACE(nueva ? "after a new return" : "as opened");
            if (nueva)
                pulsar(*ventana, "qvBotonNuevaLiquidacion");
            i.empresa.dialogos.clear();
            pulsar(*ventana, "qvBotonConfirmarDeclaracion");
            ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
            EXPECT_EQ(i.empresa.dialogos.shown()[0].text, aviso);
            sinCambios("confirmed");
        }
        ventana.reset();
        sinCambios("closed");
    }
}

} // namespace
