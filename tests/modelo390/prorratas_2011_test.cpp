// Page 7 of the 2011 return: boxes 111 and 113 and the five pro-rata rows.
// The rows go into the stored record's "Pro" rows as the document writes
// them, read back as the edits show them and are filed by the agency copy
// with their CNAE; a row with anything typed but its CNAE, or an amount its
// box cannot hold, is refused naming the box; rows the window cannot show
// whole are an unreadable return. Through the window, every box of page 7
// found from its widget tree, typed with the keys, reaches the stored file
// and the agency copy, opens again as it was typed and files the same bytes
// again; closing with them changed and not confirmed asks, naming them; a
// row without its CNAE stops the confirmation with nothing written.
#include "capas_anterior.h"
#include "teclear_casilla.h"

#include "app/FormatoNumerico.h"
#include "modelo390/Modelo390_2011.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/FicheroXmlModelo390_2011.h"
#include "modelo390/engine/ImportesModelo390_2011.h"
#include "modelo390/engine/ProrratasModelo390_2011.h"
#include "modelo390/engine/RegistroModelo390_2011.h"
#include "modelo390/engine/VolcadoXmlModelo390_2011.h"
#include "platform/xmldataset/XmlRecordFile.h"
#include "platform/xmldataset/XmlRecordLayout.h"
#include "platform/xmldataset/XmlRecordReader.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString FinLinea = QStringLiteral("\r\n");

// The edits' texts by the part and row of their names ("CNAE_1").
TextosProrratasModelo390_2011 textos(std::initializer_list<std::pair<const char *, const char *>> Partes)
{
    TextosProrratasModelo390_2011 t;
    for (const auto &[parte, texto] : Partes)
        t.insert(QStringLiteral("qvDBEdit_Pro_") + QLatin1String(parte), QString::fromUtf8(texto));
    return t;
}

QString fila(const QStringList &Valores)
{
    static const char *const elementos[] = {"Descripcion", "CNAE", "ImpOper", "ImpOperConDrchoDed", "Tipo", "Porc"};
    QString pro = QStringLiteral("<Pro>");
    for (int i = 0; i < 6; ++i)
        pro += FinLinea + QStringLiteral("      <%1>%2</%1>").arg(QLatin1String(elementos[i]), Valores[i]);
    return pro + FinLinea + QStringLiteral("    </Pro>");
}

const xmlds::XmlRecordLayout &registro()
{
    return RegistroModelo390_2011();
}

// The rows typed, the record's rows, the agency copy's lines, and the rows
// as a stored return opens them.
TEST(Prorratas2011, RowsAreKeptWhereTypedAndTheAgencyCopyFilesThoseWithTheirCnae)
{
    const QString vacia = fila({"", "", "", "", "", ""});
    const struct {
        const char *caso;
        TextosProrratasModelo390_2011 tecleado;
        QString pro;
        QStringList agencia;
        TextosProrratasModelo390_2011 abierto;
    } casos[] = {
        {"row 1 whole",
         textos({{"Actividad_1", "COMERCIO AL POR MENOR"}, {"CNAE_1", "4711"}, {"ImporteTotal_1", "12.500"},
                 {"ImporteDeucc_1", "1.000,50"}, {"Tipo_1", "G"}, {"PocProrrata_1", "40,5"}}),
         fila({"COMERCIO AL POR MENOR", "4711", "12500", "1000.5", "G", "40.5"}),
         {"  <Prorratas>", "    <Pro>", "      <CNAE>4711</CNAE>", "      <ImpOper>12500</ImpOper>",
          "      <ImpOperConDrchoDed>1000.5</ImpOperConDrchoDed>", "      <Tipo>G</Tipo>", "      <Porc>40.5</Porc>",
          "    </Pro>", "  </Prorratas>"},
         textos({{"Actividad_1", "COMERCIO AL POR MENOR"}, {"CNAE_1", "4711"}, {"ImporteTotal_1", "12.500,00"},
                 {"ImporteDeucc_1", "1.000,50"}, {"Tipo_1", "G"}, {"PocProrrata_1", "40,50"}})},
        // Rows 1 and 2 empty stand before row 3; a zero typed is kept, and
        // not filed; the type in capitals; what XML escapes, escaped.
        {"row 3 alone",
         textos({{"Actividad_3", "PESCA & MAR <SL>"}, {"CNAE_3", "0311"}, {"ImporteTotal_3", "0"}, {"Tipo_3", "e"},
                 {"PocProrrata_3", "100"}, {"Actividad_1", "   "}}),
         QStringList{vacia, vacia, fila({"PESCA &amp; MAR &lt;SL&gt;", "0311", "0", "", "E", "100"})}.join(FinLinea),
         {"  <Prorratas>", "    <Pro>", "      <CNAE>0311</CNAE>", "      <Tipo>E</Tipo>", "      <Porc>100</Porc>",
          "    </Pro>", "  </Prorratas>"},
         textos({{"Actividad_3", "PESCA & MAR <SL>"}, {"CNAE_3", "0311"}, {"ImporteTotal_3", "0,00"}, {"Tipo_3", "E"},
                 {"PocProrrata_3", "100,00"}})},
        {"rows 2 and 5",
         textos({{"CNAE_2", "4719"}, {"ImporteTotal_2", "1.000.000"}, {"CNAE_5", "9999"}, {"ImporteDeucc_5", "0,1"}}),
         QStringList{vacia, fila({"", "4719", "1000000", "", "", ""}), vacia, vacia, fila({"", "9999", "", "0.1", "", ""})}
             .join(FinLinea),
         {"  <Prorratas>", "    <Pro>", "      <CNAE>4719</CNAE>", "      <ImpOper>1000000</ImpOper>", "    </Pro>",
          "    <Pro>", "      <CNAE>9999</CNAE>", "      <ImpOperConDrchoDed>0.1</ImpOperConDrchoDed>", "    </Pro>",
          "  </Prorratas>"},
         textos({{"CNAE_2", "4719"}, {"ImporteTotal_2", "1.000.000,00"}, {"CNAE_5", "9999"}, {"ImporteDeucc_5", "0,10"}})},
        {"nothing typed", textos({{"Actividad_2", " "}}), QString(), {}, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_NO_THROW(ComprobarProrratasModelo390_2011(c.tecleado));
        const QString pro = ProrratasXmlModelo390_2011(c.tecleado);
        EXPECT_EQ(pro, c.pro);
        EXPECT_EQ(LineasAgenciaProrratasModelo390_2011(pro), c.agencia);
        const TextosProrratasModelo390_2011 abierto = LeerProrratasModelo390_2011(pro);
        EXPECT_EQ(abierto, c.abierto);
        // What opens files the same rows again.
        EXPECT_EQ(ProrratasXmlModelo390_2011(abierto), pro);

        // The stored file carries them in its "Prorratas" group and reads
        // them back byte for byte; the agency copy files them after the
        // specific operations and before the seal.
        ds::RecordValues v(int(registro().fields().size()));
        v[registro().indexOf(QStringLiteral("Pro"))] = pro.isEmpty() ? QVariant() : QVariant(pro);
        v[registro().indexOf(QStringLiteral("Sello"))] = QStringLiteral("1234567890");
        const ContenidoXmlModelo390_2011 ficheros = PrepararFicherosXmlModelo390_2011(v, QStringLiteral("J"), {});
        const ds::RecordValues leidos =
            xmlds::readXmlRecord(registro(), QString::fromLatin1(ficheros.Principal), QStringLiteral("prueba"));
        EXPECT_EQ(leidos[registro().indexOf(QStringLiteral("Pro"))].toString(), pro);
        const QString copia = QString::fromLatin1(ficheros.Copia);
        if (c.agencia.isEmpty()) {
            EXPECT_FALSE(copia.contains(QLatin1String("Prorratas"))) << copia.toStdString();
            continue;
        }
        EXPECT_TRUE(copia.contains(c.agencia.join(FinLinea) + FinLinea + QStringLiteral("  <Sello>1234567890</Sello>")))
            << copia.toStdString();
    }
}

// The confirmation's refusals, each naming the box.
TEST(Prorratas2011, ARowThatCannotBeFiledWholeIsRefusedNamingTheBox)
{
    const struct {
        TextosProrratasModelo390_2011 tecleado;
        QString aviso; // the notice, or the start of it
    } casos[] = {
        {textos({{"ImporteTotal_2", "100"}}),
         QStringLiteral("La casilla 120 de la página 7 no se presenta sin el CNAE de su actividad (casilla 119): "
                        "escriba el CNAE o deje la casilla vacía.")},
        {textos({{"Actividad_4", "PESCA"}}),
         QStringLiteral("La casilla \"Actividad de la prorrata 4\" de la página 7 no se presenta sin el CNAE de su "
                        "actividad (casilla 129): escriba el CNAE o deje la casilla vacía.")},
        {textos({{"Tipo_1", "G"}, {"CNAE_2", "4711"}}),
         QStringLiteral("La casilla 117 de la página 7 no se presenta sin el CNAE de su actividad (casilla 114)")},
        {textos({{"CNAE_1", "4711"}, {"ImporteTotal_1", "12a"}}), QStringLiteral("La casilla 115 de la página 7")},
        {textos({{"CNAE_1", "4711"}, {"PocProrrata_1", "150"}}), QStringLiteral("La casilla 118 de la página 7")},
        {textos({{"CNAE_5", "4711"}, {"ImporteDeucc_5", "-5"}}), QStringLiteral("La casilla 136 de la página 7")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.aviso.toStdString());
        try {
            ComprobarProrratasModelo390_2011(c.tecleado);
            ADD_FAILURE() << "not refused";
        } catch (const ErrorModelo390 &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(c.aviso)) << e.what();
        }
    }
}

// Stored rows the five rows cannot show whole never open as if they did.
TEST(Prorratas2011, StoredRowsTheWindowCannotShowWholeAreUnreadable)
{
    const QString seis = QStringList(6, fila({"", "1", "", "", "", ""})).join(FinLinea);
    for (const QString &pro : {seis, QStringLiteral("<Pro><Modulo>1</Modulo></Pro>"),
                               QStringLiteral("<Pro Num=\"1\"><CNAE>1</CNAE></Pro>"),
                               QStringLiteral("<Pro><CNAE>1</CNAE><CNAE>2</CNAE></Pro>"),
                               QStringLiteral("<Pro><CNAE><B>1</B></CNAE></Pro>"), QStringLiteral("<Otra/>")}) {
        SCOPED_TRACE(pro.toStdString());
        EXPECT_THROW(LeerProrratasModelo390_2011(pro), ErrorModelo390);
        EXPECT_THROW(LineasAgenciaProrratasModelo390_2011(pro), ErrorModelo390);
    }
    // A stored amount that is no number opens as it stands; one with more
    // decimals than the cent opens with all of them.
    EXPECT_EQ(LeerProrratasModelo390_2011(QStringLiteral("<Pro><CNAE>1</CNAE><Porc>12a</Porc></Pro>")),
              textos({{"CNAE_1", "1"}, {"PocProrrata_1", "12a"}}));
    EXPECT_EQ(LeerProrratasModelo390_2011(QStringLiteral("<Pro><CNAE>1</CNAE><ImpOper>1234.125</ImpOper></Pro>")),
              textos({{"CNAE_1", "1"}, {"ImporteTotal_1", "1.234,125"}}));
}

// The window over a company of 2011 with a stored return.
struct Ventana2011 {
    explicit Ventana2011(anterior390::Instalacion &I) : i(I)
    {
        ventana = capa.ventana(i.empresa.datos);
        empresa390::mostrarActiva(*ventana);
    }
    QWidget *pagina7() const { return ventana->PageControl1()->widget(6); }
    // The boxes of page 7 the user can type into, in the widget tree's order.
    QList<QLineEdit *> casillas() const
    {
        QList<QLineEdit *> edits;
        for (QLineEdit *e : pagina7()->findChildren<QLineEdit *>()) {
            if (e->isEnabled() && !e->isReadOnly())
                edits << e;
        }
        return edits;
    }

    anterior390::Instalacion &i;
    const anterior390::Capa capa = anterior390::capa2011();
    std::unique_ptr<TFormModelo390Anterior> ventana;
};

void teclear(TFormModelo390Anterior &Ventana, QLineEdit *Edit, const QString &Texto)
{
    MostrarPaginaDe(Ventana.PageControl1(), Edit);
    QTest::mouseClick(Edit, Qt::LeftButton, {}, Edit->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Edit->hasFocus(); })) << Edit->objectName().toStdString();
    QTest::sendKeyEvent(QTest::Click, Edit, Qt::Key_A, QString(QChar(0x01)), Qt::ControlModifier);
    QTest::keyClicks(Edit, Texto);
    QTest::keyClick(Edit, Qt::Key_Tab);
}

// A stored return, confirmed once with nothing on page 7.
void guardarDeclaracion(anterior390::Instalacion &i)
{
    Ventana2011 v(i);
    QTest::mouseClick(v.ventana->control<TqvBoton>(QStringLiteral("qvBotonNuevaLiquidacion")), Qt::LeftButton);
    anterior390::confirmar(i, v.capa, *v.ventana);
    i.empresa.dialogos.clear();
}

// What the box's kind takes, a value of its own for each box.
QString valorDeClase(ClaseCasilla Clase, int n)
{
    switch (Clase) {
    case ClaseCasilla::Importe:
        return QStringLiteral("%1.%2,25").arg(n + 1).arg(100 + n);
    case ClaseCasilla::Porcentaje:
        return QStringLiteral("%1,5").arg(10 + n);
    case ClaseCasilla::TipoProrrata:
        return n % 2 ? QStringLiteral("g") : QStringLiteral("e");
    case ClaseCasilla::Texto:
        return QStringLiteral("47%1").arg(10 + n);
    default:
        return {};
    }
}

// Every box of page 7, found from the widget tree and typed with the keys,
// reaches the stored file (read back field by field) and the agency copy;
// the window closes without a question once confirmed, shows every box
// again as it was shown when confirmed, and files the same bytes again.
TEST(Prorratas2011, EveryBoxOfPage7TypedIsFiledOpensAgainAndFilesTheSameBytes)
{
    anterior390::Instalacion i(anterior390::capa2011());
    guardarDeclaracion(i);
    QHash<QString, QString> mostrados; // by edit name, as shown once typed
    QByteArray primero;
    {
        Ventana2011 v(i);
        const QList<QLineEdit *> edits = v.casillas();
        ASSERT_EQ(edits.size(), 7 + 30) << "boxes 230, 109, 231, 232, 111, 113, 523 and the five rows";
        int n = 0;
        for (QLineEdit *e : edits) {
            const ClaseCasilla clase = v.ventana->ClaseDeEdit(e);
            ASSERT_NE(clase, ClaseCasilla::SinDeclarar) << e->objectName().toStdString();
            teclear(*v.ventana, e, valorDeClase(clase, n++));
            mostrados.insert(e->objectName(), e->text());
            ASSERT_FALSE(e->text().isEmpty()) << e->objectName().toStdString();
        }
        ASSERT_TRUE(i.empresa.dialogos.shown().empty()) << i.empresa.dialogos.kinds().join(' ').toStdString();
        anterior390::confirmar(i, v.capa, *v.ventana);

        // Field by field, as a reader of the stored file finds them.
        const ds::RecordValues leidos = xmlds::readXmlRecordFile(registro(), i.guardada());
        const TextosProrratasModelo390_2011 filas =
            LeerProrratasModelo390_2011(leidos[registro().indexOf(QStringLiteral("Pro"))].toString());
        const QString copia = QString::fromLatin1(empresa390::leerFichero(i.copia()));
        for (QLineEdit *e : edits) {
            SCOPED_TRACE(e->objectName().toStdString());
            const ClaseCasilla clase = v.ventana->ClaseDeEdit(e);
            const bool importe = clase == ClaseCasilla::Importe || clase == ClaseCasilla::Porcentaje;
            if (auto *enlazado = qobject_cast<TqvDBEdit *>(e)) {
                const QString guardado = leidos[registro().indexOf(enlazado->DataField())].toString();
                EXPECT_EQ(LeerImporteModelo390_2011(guardado), LeerImporte(mostrados.value(e->objectName())));
                EXPECT_TRUE(copia.contains(QStringLiteral(">%1</").arg(guardado))) << guardado.toStdString();
                continue;
            }
            const QString guardado = filas.value(e->objectName());
            if (importe)
                EXPECT_EQ(LeerImporte(guardado), LeerImporte(mostrados.value(e->objectName())));
            else
                EXPECT_EQ(guardado, mostrados.value(e->objectName()));
        }
        for (const char *elemento : {"<OpSujetas>", "<EntregasInteriores>", "<Prorratas>"})
            EXPECT_TRUE(copia.contains(QLatin1String(elemento))) << elemento << "\n" << copia.toStdString();
        EXPECT_EQ(copia.count(QStringLiteral("<Pro>")), 5) << copia.toStdString();
        primero = empresa390::leerFichero(i.guardada());

        // Confirmed: closing asks nothing.
        i.empresa.dialogos.clear();
        v.ventana->close();
        EXPECT_FALSE(v.ventana->isVisible());
        EXPECT_TRUE(i.empresa.dialogos.shown().empty()) << i.empresa.dialogos.kinds().join(' ').toStdString();
    }
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        i.empresa.dialogos.clear();
        Ventana2011 v(i);
        EXPECT_TRUE(i.empresa.dialogos.shown().empty()) << i.empresa.dialogos.kinds().join(' ').toStdString();
        for (QLineEdit *e : v.casillas()) {
            const ClaseCasilla clase = v.ventana->ClaseDeEdit(e);
            if (clase == ClaseCasilla::Importe || clase == ClaseCasilla::Porcentaje)
                EXPECT_EQ(LeerImporte(e->text()), LeerImporte(mostrados.value(e->objectName())))
                    << e->objectName().toStdString() << " " << e->text().toStdString();
            else
                EXPECT_EQ(e->text(), mostrados.value(e->objectName())) << e->objectName().toStdString();
        }
        anterior390::confirmar(i, v.capa, *v.ventana);
        EXPECT_EQ(empresa390::leerFichero(i.guardada()), primero);
    }
}

// Boxes typed and not confirmed are asked about on closing, by their
// numbers; "No" keeps the window with the typing. A row without its CNAE
// stops the confirmation naming the box, with nothing written; with its
// CNAE typed the row and box 111 are filed.
TEST(Prorratas2011, UnconfirmedBoxesAreAskedAboutAndARowWithoutItsCnaeIsNotFiled)
{
    anterior390::Instalacion i(anterior390::capa2011());
    guardarDeclaracion(i);
    const QByteArray guardada = empresa390::leerFichero(i.guardada());
    const QByteArray copia = empresa390::leerFichero(i.copia());
    Ventana2011 v(i);
    const auto edit = [&](const char *Nombre) { return v.ventana->control<QLineEdit>(QString::fromLatin1(Nombre)); };
    teclear(*v.ventana, edit("qvDBEdit_OpSujetas"), QStringLiteral("1.500,25"));
    teclear(*v.ventana, edit("qvDBEdit_Pro_ImporteDeucc_1"), QStringLiteral("1.000,50"));

    i.empresa.dialogos.clear();
    i.empresa.dialogos.queueAnswer(QDialog::Rejected);
    QTest::mouseClick(v.ventana->control<TqvBoton>(QStringLiteral("qvBoton1")), Qt::LeftButton);
    ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("ConfirmarProceso")});
    const QString pregunta = i.empresa.dialogos.shown().front().text;
    for (const char *casilla : {"La casilla 111 de la página 7", "La casilla 116 de la página 7"})
        EXPECT_TRUE(pregunta.contains(QString::fromUtf8(casilla))) << casilla << "\n" << pregunta.toStdString();
    EXPECT_TRUE(v.ventana->isVisible());
    EXPECT_EQ(edit("qvDBEdit_Pro_ImporteDeucc_1")->text(), QStringLiteral("1.000,50"));

    i.empresa.dialogos.clear();
    QTest::mouseClick(v.ventana->control<TqvBoton>(QStringLiteral("qvBotonConfirmarDeclaracion")), Qt::LeftButton);
    ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("ShowMessage")});
    EXPECT_TRUE(i.empresa.dialogos.shown().front().text.startsWith(
        QStringLiteral("La casilla 116 de la página 7 no se presenta sin el CNAE de su actividad (casilla 114)")))
        << i.empresa.dialogos.shown().front().text.toStdString();
    EXPECT_EQ(empresa390::leerFichero(i.guardada()), guardada);
    EXPECT_EQ(empresa390::leerFichero(i.copia()), copia);

    // A copy that cannot be written: only its error, nothing stored, the
    // rows still shown; once it can, they are filed.
    teclear(*v.ventana, edit("qvDBEdit_Pro_CNAE_1"), QStringLiteral("4711"));
    ASSERT_TRUE(QFile::remove(i.copia()));
    ASSERT_TRUE(QDir().mkpath(i.copia() + QStringLiteral("/ocupado")));
    i.empresa.dialogos.clear();
    QTest::mouseClick(v.ventana->control<TqvBoton>(QStringLiteral("qvBotonConfirmarDeclaracion")), Qt::LeftButton);
    ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("ShowMessage")});
    EXPECT_EQ(empresa390::leerFichero(i.guardada()), guardada);
    EXPECT_EQ(edit("qvDBEdit_Pro_CNAE_1")->text(), QStringLiteral("4711"));
    ASSERT_TRUE(QDir(i.copia()).removeRecursively());
    // The record is being edited again only once a box changes.
    teclear(*v.ventana, edit("qvDBEdit_OpSujetas"), QStringLiteral("1.500,25"));
    anterior390::confirmar(i, v.capa, *v.ventana);
    const QByteArray filtrada = empresa390::leerFichero(i.copia());
    EXPECT_EQ(anterior390::elemento(filtrada, "<OpEspecificas>", "OpSujetas"), QStringLiteral("1500.25"));
    EXPECT_EQ(anterior390::elemento(filtrada, "<Prorratas>", "CNAE"), QStringLiteral("4711"));
    EXPECT_EQ(anterior390::elemento(filtrada, "<Prorratas>", "ImpOperConDrchoDed"), QStringLiteral("1000.5"));
    EXPECT_EQ(anterior390::elemento(empresa390::leerFichero(i.guardada()), "<OpEspecificas>", "OpSujetas"),
              QStringLiteral("1500.25"));
}

// Stored rows the window cannot show whole are told as the window opens,
// and no confirmation replaces them by what it could show.
TEST(Prorratas2011, StoredRowsThatCannotBeShownWholeAreNeverFiledOver)
{
    anterior390::Instalacion i(anterior390::capa2011());
    guardarDeclaracion(i);
    ds::RecordValues v = xmlds::readXmlRecordFile(registro(), i.guardada());
    v[registro().indexOf(QStringLiteral("Pro"))] = QStringLiteral("<Pro>\r\n      <Modulo>1</Modulo>\r\n    </Pro>");
    const QByteArray guardada = VolcadoXmlModelo390_2011(v);
    {
        QFile f(i.guardada());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(guardada), guardada.size());
    }
    const QByteArray copia = empresa390::leerFichero(i.copia());

    Ventana2011 ventana(i);
    ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    const QString aviso = i.empresa.dialogos.shown().front().text;
    EXPECT_TRUE(aviso.contains(QStringLiteral("El grupo Prorratas de la declaración guardada"))) << aviso.toStdString();
    teclear(*ventana.ventana, ventana.ventana->control<QLineEdit>(QStringLiteral("qvDBEdit_Pro_CNAE_1")),
            QStringLiteral("4711"));
    i.empresa.dialogos.clear();
    QTest::mouseClick(ventana.ventana->control<TqvBoton>(QStringLiteral("qvBotonConfirmarDeclaracion")), Qt::LeftButton);
    ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    EXPECT_EQ(i.empresa.dialogos.shown().front().text, aviso);
    EXPECT_EQ(empresa390::leerFichero(i.guardada()), guardada);
    EXPECT_EQ(empresa390::leerFichero(i.copia()), copia);
}

} // namespace
