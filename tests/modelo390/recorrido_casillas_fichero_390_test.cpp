// Every box of the return window of each filing file that takes a figure
// (found by walking the window's widgets: every bound edit of a shown page
// that is open to typing), typed with a value of its own and confirmed: the
// value is in the filing file at the field the file gives the box, read
// back field by field, or the confirmation refuses it naming the box. A box
// a page shows without a place in the file fails the walk, and so does an
// edit bound to a column its layout does not declare. One year of each
// file: the fixed-width one from 2015, the XML one of 2013 and 2014, and the
// 2012 and 2011 ones. A total that a typed box enters and that its rule
// does not add up again is added up as the refusal asks, by typing again a
// rated base of it; the totals themselves are not checked here. Page 1 of
// the 2012 and 2011 windows is walked box by box too: every text, tax id,
// phone, whole number, mark and yes/no answer open to the user, typed or
// clicked, is in the agency's copy as the box shows it, or the
// confirmation refuses it naming the box.
#include "capas_anterior.h"
#include "empresa_modelo390.h"
#include "posiciones_importes_fichero.h"
#include "teclear_casilla.h"

#include "app/Varios.h"
#include "components/qvDBEdit.h"
#include "modelo390/Modelo390.h"
#include "modelo390/engine/ArbolXml.h"
#include "modelo390/engine/ArbolXmlModelo390.h"
#include "modelo390/engine/ArbolXmlModelo390_2012.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CatalogoModelo390_2011.h"
#include "modelo390/engine/CatalogoModelo390_2012.h"
#include "modelo390/engine/ComprobacionCasillasModelo390.h"
#include "modelo390/engine/DocumentoModelo390_2011.h"
#include "modelo390/engine/ProrratasModelo390_2012.h"
#include "modelo390/engine/SumaCasillas.h"
#include "platform/system/Places.h"
#include "platform/ui/EventGuard.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace {

// A box as the window offers it: its edit, its key and field (a bound
// box's column, the key of one kept beside the document), its kind and how
// the window's notices name it.
struct CasillaVentana {
    QLineEdit *edit = nullptr;
    ClaveCasilla clave;
    QString campo;
    ClaseCasilla clase = ClaseCasilla::SinDeclarar;
    QString nombre;
};

// What the walk needs of one window with a new return.
struct Recorrido {
    QTabWidget *paginas = nullptr;
    const CatalogoCasillas *catalogo = nullptr;
    // A bound box's edit by its column.
    std::function<QLineEdit *(const QString &)> edit;
    ScriptedDialogs *dialogos = nullptr;
    // The layout's declaration of an edit: none for an edit that is no box.
    std::function<std::optional<CasillaVentana>(QLineEdit *)> declarada;
    // The confirmation clicked as the user does.
    std::function<void()> confirmar;
    // Whether the last confirmation filed the return (its closing notice).
    std::function<bool()> filada;
    // The amounts the file carries at the fields it gives the box; none
    // when the file gives it no field.
    std::function<std::vector<double>(const CasillaVentana &)> filado;
};

// The edits of shown pages that take a figure now, from the widget tree.
// An edit of a page of boxes that its layout does not declare fails the
// test.
std::vector<CasillaVentana> casillasTecleables(const Recorrido &r)
{
    std::vector<CasillaVentana> casillas;
    for (int i = 0; i < r.paginas->count(); ++i) {
        if (!r.paginas->isTabVisible(i) || !r.paginas->tabBar()->isTabEnabled(i))
            continue;
        QWidget *pagina = r.paginas->widget(i);
        for (QLineEdit *e : pagina->findChildren<QLineEdit *>()) {
            // The edit inside a list or a spin box is that control's.
            if (qobject_cast<QComboBox *>(e->parentWidget()) || qobject_cast<QAbstractSpinBox *>(e->parentWidget()))
                continue;
            if (!e->isEnabled() || e->isReadOnly() || !e->isVisibleTo(pagina))
                continue;
            const std::optional<CasillaVentana> c = r.declarada(e);
            if (!c || c->clase == ClaseCasilla::SinDeclarar) {
                if (i > 0)
                    ADD_FAILURE() << "page " << i + 1 << " offers " << e->objectName().toStdString()
                                  << ", which its layout does not declare";
                continue;
            }
            if (c->clase == ClaseCasilla::Importe || c->clase == ClaseCasilla::Porcentaje)
                casillas.push_back(*c);
        }
    }
    return casillas;
}

// A value of the box's own: a percentage below 12, an amount above 1000,
// each with cents the others do not share.
double valorPropio(ClaseCasilla Clase, int n)
{
    const double centimos = ((n * 37) % 97 + 1) / 100.0;
    // The territory percentages together stay within 100.
    return Clase == ClaseCasilla::Porcentaje ? 1 + n % 10 + centimos : 1000 + 3 * n + centimos;
}

QString textoEspanol(double Valor)
{
    return QString::number(Valor, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

std::optional<double> leerEspanol(QString Texto)
{
    Texto.remove(QLatin1Char('.'));
    Texto.replace(QLatin1Char(','), QLatin1Char('.'));
    bool leido = false;
    const double v = Texto.trimmed().toDouble(&leido);
    return leido ? std::optional<double>(v) : std::nullopt;
}

bool mismo(double a, double b)
{
    return std::llround(a * 100) == std::llround(b * 100);
}

void teclear(QTabWidget *Paginas, QLineEdit *Edit, const QString &Texto)
{
    MostrarPaginaDe(Paginas, Edit);
    Edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Edit->hasFocus(); })) << Edit->objectName().toStdString();
    Edit->selectAll();
    if (Texto.isEmpty())
        QTest::keyClick(Edit, Qt::Key_Delete);
    QTest::keyClicks(Edit, Texto);
    QTest::keyClick(Edit, Qt::Key_Return);
    // Enter moves on in the bound boxes; a box kept apart is left with Tab.
    if (Edit->hasFocus())
        QTest::keyClick(Edit, Qt::Key_Tab);
}

bool esTotal(const CatalogoCasillas &Catalogo, const ClaveCasilla &Clave)
{
    for (const SumaCasillas &s : Catalogo.sumas())
        if (s.destino == Clave)
            return true;
    return false;
}

QString avisos(const ScriptedDialogs &Dialogos)
{
    QStringList t;
    for (const ui::DialogRequest &d : Dialogos.shown())
        t << d.kind + QStringLiteral(": ") + d.text;
    return t.join(QLatin1Char(' '));
}

// The total a refusal names, when it names one that is not the box typed:
// one of the rated bases that make it typed again with another amount and
// back, which adds up every total. False when there is none.
bool sumarOtraVez(const Recorrido &r, const CasillaVentana &Tecleada)
{
    QString mensajes;
    for (const ui::DialogRequest &d : r.dialogos->shown())
        mensajes += d.text;
    static const QRegularExpression nombrada(QStringLiteral("[Cc]asilla ([0-9]+) de la página ([0-9]+)"));
    const QRegularExpressionMatch m = nombrada.match(mensajes);
    if (!m.hasMatch())
        return false;
    const ClaveCasilla total{m.captured(2).toInt(), m.captured(1)};
    if (total == Tecleada.clave)
        return false;
    const SumaCasillas *suma = nullptr;
    for (const SumaCasillas &s : r.catalogo->sumas())
        if (s.destino == total)
            suma = &s;
    if (!suma)
        return false;
    const std::vector<Casilla> &todas = r.catalogo->casillas();
    for (const SumaCasillas::Termino &t : suma->terminos) {
        // The part, or the rated base before a quota part.
        auto i = std::find_if(todas.begin(), todas.end(), [&](const Casilla &c) { return c.clave == t.casilla; });
        if (i == todas.end())
            continue;
        if (i->tipo == TipoCasilla::Cuota && i != todas.begin())
            --i;
        const Casilla *base = &*i;
        if (base->tipo != TipoCasilla::Base || base->tag == 0 || base->clave == Tecleada.clave)
            continue;
        // Its quota is the box after it.
        if (i + 1 != todas.end() && (i + 1)->clave == Tecleada.clave)
            continue;
        QLineEdit *e = r.edit(base->columna);
        if (!e || !e->isEnabled())
            continue;
        const QString texto = e->text();
        const double importe = leerEspanol(texto).value_or(0);
        teclear(r.paginas, e, textoEspanol(importe + 1));
        teclear(r.paginas, e, texto.isEmpty() ? QStringLiteral("0") : textoEspanol(importe));
        r.dialogos->clear();
        return true;
    }
    return false;
}

// How the walk went, for the test's own checks.
struct Cuenta {
    int filadas = 0;
    QStringList rechazadas;
    QStringList casillas;
};

Cuenta recorrer(const Recorrido &r)
{
    Cuenta cuenta;
    const std::vector<CasillaVentana> casillas = casillasTecleables(r);
    EXPECT_GT(casillas.size(), 40u);
    int n = 0;
    for (const CasillaVentana &c : casillas) {
        QLineEdit *e = c.edit;
        SCOPED_TRACE(QStringLiteral("%1 (%2)").arg(c.nombre, c.campo).toStdString());
        // A rule of a box typed before may have closed it.
        if (!e->isEnabled())
            continue;
        cuenta.casillas << c.campo;
        const double valor = valorPropio(c.clase, ++n);
        const QString antes = e->text();
        r.dialogos->clear();
        teclear(r.paginas, e, textoEspanol(valor));
        const std::optional<double> mostrado = leerEspanol(e->text());
        EXPECT_TRUE(mostrado.has_value()) << e->text().toStdString() << " " << avisos(*r.dialogos).toStdString();
        if (!mostrado)
            continue;
        // A total added up again as it is left shows its sum, which is then
        // what is filed.
        const Casilla *declarada = r.catalogo->buscar(c.clave);
        const bool total = esTotal(*r.catalogo, c.clave) || (declarada && declarada->tipo == TipoCasilla::Total);
        if (!mismo(*mostrado, valor) && !total)
            ADD_FAILURE() << "typed " << textoEspanol(valor).toStdString() << ", shown " << e->text().toStdString()
                          << " " << avisos(*r.dialogos).toStdString();
        r.dialogos->clear();
        r.confirmar();
        // A total the box enters but its rule does not add up again is
        // refused naming the total: added up again as its notice asks, by a
        // rated base that makes it typed again (whose own quota is another
        // box), and confirmed again. The totals themselves are not the
        // walk's to check.
        if (!r.filada() && sumarOtraVez(r, c))
            r.confirmar();
        if (r.filada()) {
            ++cuenta.filadas;
            const std::vector<double> filados = r.filado(c);
            EXPECT_FALSE(filados.empty()) << "the file gives the box no field";
            // What the box shows once confirmed (a total the confirmation
            // adds up again shows its sum).
            const double ahora = leerEspanol(e->text()).value_or(*mostrado);
            bool esta = false;
            for (double f : filados)
                esta = esta || mismo(f, ahora);
            EXPECT_TRUE(esta) << "shown " << e->text().toStdString() << ", filed "
                              << (filados.empty() ? std::string("nothing") : std::to_string(filados.front()));
            continue;
        }
        cuenta.rechazadas << c.campo;
        QStringList mensajes;
        for (const ui::DialogRequest &d : r.dialogos->shown())
            mensajes << d.text;
        // "La casilla 661 de la página 4" at the start of a notice or inside it.
        const QString nombre = c.nombre.startsWith(QStringLiteral("La ")) ? c.nombre.mid(3) : c.nombre;
        EXPECT_TRUE(mensajes.join(QLatin1Char(' ')).contains(nombre, Qt::CaseInsensitive))
            << "refused without naming the box: " << mensajes.join(QLatin1Char(' ')).toStdString();
        // The refused figure taken back: the box typed again with what it
        // showed before, so that the totals it enters add up.
        r.dialogos->clear();
        // A box kept beside the record goes back empty: a 0 there is a
        // figure of its row.
        const bool enlazada = qobject_cast<TqvDBEdit *>(e) != nullptr;
        teclear(r.paginas, e, antes.isEmpty() && enlazada ? QStringLiteral("0") : antes);
    }
    EXPECT_GT(cuenta.filadas, 40) << cuenta.rechazadas.join(QLatin1Char(' ')).toStdString();
    return cuenta;
}

// The leaves of an XML document below its root: path of element names
// ("RegGeneral/BaseImponibleyCuota/RegOrdinario/Tipo4/BI") and text.
std::vector<std::pair<QString, QString>> hojasXml(const QByteArray &Bytes)
{
    std::vector<std::pair<QString, QString>> hojas;
    QXmlStreamReader x(Bytes);
    QStringList ruta;
    QString texto;
    bool hoja = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            ruta << x.name().toString();
            texto.clear();
            hoja = true;
        } else if (x.isCharacters()) {
            texto += x.text();
        } else if (x.isEndElement()) {
            if (hoja && ruta.size() > 1)
                hojas.emplace_back(ruta.mid(1).join(QLatin1Char('/')), texto.trimmed());
            ruta.removeLast();
            hoja = false;
        }
    }
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return hojas;
}

// The paths a tree gives a box's element, matched by its key or its column.
void rutasArbol(const std::vector<NodoXml> &Nodos, const CasillaVentana &c, const QString &Prefijo, QStringList &Rutas)
{
    for (const NodoXml &n : Nodos) {
        const QString ruta = n.elemento.isEmpty() ? Prefijo
                             : Prefijo.isEmpty()   ? n.elemento
                                                   : Prefijo + QLatin1Char('/') + n.elemento;
        if (n.tieneCampo() && (n.campo == c.clave || n.campo.casilla == c.campo))
            Rutas << ruta;
        rutasArbol(n.hijos, c, ruta, Rutas);
    }
}

void rutasDocumento2011(const std::vector<NodoModelo390_2011> &Nodos, const CasillaVentana &c, const QString &Prefijo,
                        QStringList &Rutas)
{
    for (const NodoModelo390_2011 &n : Nodos) {
        const QString ruta = Prefijo.isEmpty() ? n.elemento : Prefijo + QLatin1Char('/') + n.elemento;
        if (!n.esGrupo() && n.campo == c.campo)
            Rutas << ruta;
        rutasDocumento2011(n.hijos, c, ruta, Rutas);
    }
}

// The amounts of the leaves at those paths. A path of the tree matches a
// leaf whose path ends with it; the 2011 document's long names begin with
// the short ones its tree keeps.
std::vector<double> importesEn(const std::vector<std::pair<QString, QString>> &Hojas, const QStringList &Rutas)
{
    std::vector<double> importes;
    for (const auto &[ruta, texto] : Hojas) {
        const QStringList partes = ruta.split(QLatin1Char('/'));
        for (const QString &r : Rutas) {
            const QStringList buscadas = r.split(QLatin1Char('/'));
            bool igual = partes.size() >= buscadas.size();
            for (qsizetype k = 1; igual && k <= buscadas.size(); ++k)
                igual = partes[partes.size() - k].startsWith(buscadas[buscadas.size() - k]);
            bool leido = false;
            const double v = texto.toDouble(&leido);
            if (igual && leido)
                importes.push_back(v);
        }
    }
    return importes;
}

bool avisoFinal(const ScriptedDialogs &d)
{
    for (const ui::DialogRequest &r : d.shown())
        if (r.kind == QLatin1String("Aviso") && r.text.contains(QStringLiteral("Proceso de Exportación finalizado")))
            return true;
    return false;
}

// The current layout's window of that year over a generated company, with
// the developer's tax id and an agency folder of the test.
struct VentanaActual {
    explicit VentanaActual(int Ejercicio) : empresa(opciones(Ejercicio)), ventana(empresa.datos)
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, ajustes.path());
        GuardarClaveRegistro(ClaveRegistroPrograma, QStringLiteral("NifDesarrollador"), QStringLiteral("A1234567B"),
                             rdString);
        places::setAeatFolder(aeat.path());
        QDir(empresa.carpeta.path()).mkpath(QStringLiteral("Mod_Oficiales/Modelo390"));
        empresa.dialogos.setDefaultAnswer(0);
        ventana.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&ventana));
        ventana.qvBotonNuevaLiquidacionClick();
    }
    ~VentanaActual() { places::setAeatFolder(QString()); }

    static fixtures::DemoCompanyOptions opciones(int Ejercicio)
    {
        fixtures::DemoCompanyOptions o;
        o.seed = 3907;
        o.vatBookEntries = 200;
        o.fiscalYear = Ejercicio;
        return o;
    }

    Recorrido recorrido()
    {
        Recorrido r;
        r.paginas = ventana.PageControl1();
        r.catalogo = &CatalogoModelo390();
        r.edit = [this](const QString &Columna) -> QLineEdit * { return ventana.EditCasilla(Columna); };
        r.dialogos = &empresa.dialogos;
        r.declarada = [](QLineEdit *e) -> std::optional<CasillaVentana> {
            const auto *enlazada = qobject_cast<TqvDBEdit *>(e);
            const Casilla *c = enlazada ? CatalogoModelo390().buscarColumna(enlazada->DataField()) : nullptr;
            if (!c)
                return std::nullopt;
            return CasillaVentana{e, c->clave, c->columna, c->clase, NombreCasillaModelo390(c->clave)};
        };
        r.confirmar = [this] { ui::guardEvent([this] { ventana.qvBotonConfirmarDeclaracionClick(); }); };
        r.filada = [this] { return avisoFinal(empresa.dialogos); };
        return r;
    }

    QByteArray fichero(const QString &Nombre) const
    {
        return empresa390::leerFichero(aeat.path() + QLatin1Char('/') + Nombre);
    }
    QString nif() const { return empresa.empresa.fieldByName(QStringLiteral("DNI_EMP")).asString(); }

    QTemporaryDir ajustes;
    QTemporaryDir aeat;
    empresa390::EmpresaModelo390 empresa;
    TFormModelo390 ventana;
};

// The fixed-width file's amounts by column: the record design's places,
// and page 6's section for a return taxed by several administrations.
std::vector<PosicionImporte> posicionesAnchoFijo()
{
    std::vector<PosicionImporte> p(std::begin(PosicionesImportes), std::end(PosicionesImportes));
    const PosicionImporte territorios[] = {
        {6, 98, 5, 'A', "P6_87_390"},    {6, 103, 5, 'A', "P6_88_390"},   {6, 108, 5, 'A', "P6_89_390"},
        {6, 113, 5, 'A', "P6_90_390"},   {6, 118, 5, 'A', "P6_91_390"},   {6, 123, 17, 'S', "P6_658_390"},
        {6, 140, 17, 'S', "P6_84_390"},  {6, 157, 17, 'S', "P6_92_390"},  {6, 174, 17, 'A', "P6_659_390"},
        {6, 191, 17, 'A', "P6_93_390"},  {6, 208, 17, 'S', "P6_94_390"},
    };
    p.insert(p.end(), std::begin(territorios), std::end(territorios));
    return p;
}

TEST(RecorridoCasillasFichero390, FixedWidthFileFrom2015)
{
    VentanaActual v(2016);
    Recorrido r = v.recorrido();
    const std::vector<PosicionImporte> posiciones = posicionesAnchoFijo();
    r.filado = [&](const CasillaVentana &c) {
        const QString texto = QString::fromLatin1(v.fichero(QStringLiteral("OPE.") + v.nif() + QStringLiteral(".390.2016")));
        EXPECT_EQ(texto.size(), 6061);
        const int p2 = 17 + 311 + 1175;
        const QHash<int, int> inicio = {
            {2, p2}, {3, p2 + 1211}, {4, p2 + 1211 + 1398}, {6, p2 + 1211 + 1398 + 378}, {7, 6061 - 18 - 776}};
        std::vector<double> filados;
        for (const PosicionImporte &i : posiciones) {
            if (!i.columna || c.campo != QLatin1String(i.columna))
                continue;
            const QString campo = texto.mid(inicio.value(i.registro) + i.posicion - 1, i.ancho);
            const qint64 centimos = (i.forma == 'S' ? campo.mid(1) : campo).toLongLong();
            filados.push_back((i.forma == 'S' && campo.startsWith(QLatin1Char('N')) ? -1 : 1) * centimos / 100.0);
        }
        return filados;
    };
    recorrer(r);
}

TEST(RecorridoCasillasFichero390, XmlFileOf2014)
{
    VentanaActual v(2014);
    Recorrido r = v.recorrido();
    const std::vector<NodoXml> arbol = ArbolXmlModelo390(QStringLiteral("2014"));
    r.filado = [&](const CasillaVentana &c) {
        QStringList rutas;
        rutasArbol(arbol, c, QString(), rutas);
        return importesEn(hojasXml(v.fichero(QStringLiteral("MOD390_") + v.nif() + QStringLiteral("_2014.xml"))), rutas);
    };
    recorrer(r);
}

// The 2012 and 2011 windows: the agency's copy of the filing.
Cuenta recorrerAnterior(const anterior390::Capa &Capa, const CatalogoCasillas &Catalogo,
                        const std::function<QStringList(const CasillaVentana &)> &Rutas)
{
    anterior390::Instalacion i(Capa);
    std::unique_ptr<TFormModelo390Anterior> ventana = Capa.ventana(i.empresa.datos);
    ventana->show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    QTest::mouseClick(ventana->control<TqvBoton>(QStringLiteral("qvBotonNuevaLiquidacion")), Qt::LeftButton);
    QApplication::processEvents();
    Recorrido r;
    r.paginas = ventana->PageControl1();
    r.catalogo = &Catalogo;
    r.edit = [&](const QString &Columna) -> QLineEdit * {
        return ventana->control<QLineEdit>(QStringLiteral("qvDBEdit_") + Columna);
    };
    r.dialogos = &i.empresa.dialogos;
    r.declarada = [&](QLineEdit *e) -> std::optional<CasillaVentana> {
        CasillaVentana c{e, {}, {}, ventana->ClaseDeEdit(e), ventana->NombreDeEdit(e)};
        const auto *enlazada = qobject_cast<TqvDBEdit *>(e);
        if (const Casilla *k = enlazada ? Catalogo.buscarColumna(enlazada->DataField()) : nullptr) {
            c.clave = k->clave;
            c.campo = k->columna;
            return c;
        }
        // A box kept beside the document: by its key, a pro-rata row's by
        // its number too.
        c.campo = e->objectName().remove(QRegularExpression(QStringLiteral("^qvDBEdit_")));
        c.clave = CasillaProrrataModelo390_2012(e->objectName());
        return c;
    };
    r.confirmar = [&] {
        QTest::mouseClick(ventana->control<TqvBoton>(QStringLiteral("qvBotonConfirmarDeclaracion")), Qt::LeftButton);
        QApplication::processEvents();
    };
    r.filada = [&] { return !i.empresa.dialogos.shown().empty() && i.empresa.dialogos.kinds() == Capa.avisos; };
    r.filado = [&](const CasillaVentana &c) {
        return importesEn(hojasXml(empresa390::leerFichero(i.copia())), Rutas(c));
    };
    return recorrer(r);
}

TEST(RecorridoCasillasFichero390, XmlFileOf2012)
{
    const std::vector<NodoXml> arbol = ArbolXmlModelo390_2012();
    recorrerAnterior(anterior390::capa2012(), CatalogoModelo390_2012(), [&](const CasillaVentana &c) {
        QStringList rutas;
        rutasArbol(arbol, c, QString(), rutas);
        return rutas;
    });
}

TEST(RecorridoCasillasFichero390, XmlFileOf2011)
{
    recorrerAnterior(anterior390::capa2011(), CatalogoModelo390_2011(), [](const CasillaVentana &c) {
        QStringList rutas;
        rutasDocumento2011(DocumentoModelo390_2011(), c, QString(), rutas);
        return rutas;
    });
}

// Every element path of an XML document below its root, with its text.
std::vector<std::pair<QStringList, QString>> elementosXml(const QByteArray &Bytes)
{
    std::vector<std::pair<QStringList, QString>> elementos;
    QXmlStreamReader x(Bytes);
    QStringList ruta;
    std::vector<size_t> abiertos;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            ruta << x.name().toString();
            abiertos.push_back(elementos.size());
            elementos.emplace_back(ruta.mid(1), QString());
        } else if (x.isCharacters() && !abiertos.empty()) {
            elementos[abiertos.back()].second += x.text().toString().trimmed();
        } else if (x.isEndElement()) {
            ruta.removeLast();
            abiertos.pop_back();
        }
    }
    return elementos;
}

// Whether the document has an element at one of the paths (a path's names
// begin the document's, whose long names begin with the short ones), with
// that text; any text when Texto is null.
bool hayElemento(const QByteArray &Bytes, const std::vector<QStringList> &Rutas, const QString &Texto)
{
    for (const auto &[ruta, texto] : elementosXml(Bytes)) {
        for (const QStringList &r : Rutas) {
            bool igual = ruta.size() == r.size();
            for (qsizetype k = 0; igual && k < r.size(); ++k)
                igual = ruta[k].startsWith(r[k]);
            if (igual && (Texto.isNull() || texto == Texto))
                return true;
        }
    }
    return false;
}

// The 2012 tree's paths of a box: its leaves, and the nodes whose condition
// reads it (a mark), apart.
void rutas2012(const std::vector<NodoXml> &Nodos, const QString &Clave, const QStringList &Prefijo,
               std::vector<QStringList> &Hojas, std::vector<QStringList> &Marcadas)
{
    for (const NodoXml &n : Nodos) {
        QStringList ruta = Prefijo;
        if (!n.elemento.isEmpty())
            ruta << n.elemento;
        if (n.hijos.empty() && n.tieneCampo() && n.campo.casilla == Clave)
            Hojas.push_back(ruta);
        for (const TerminoXml &t : n.condicion)
            for (const ClaveCasilla &c : t.campos)
                if (c.casilla == Clave && !n.elemento.isEmpty())
                    Marcadas.push_back(ruta);
        rutas2012(n.hijos, Clave, ruta, Hojas, Marcadas);
    }
}

void rutas2011(const std::vector<NodoModelo390_2011> &Nodos, const QString &Campo, const QStringList &Prefijo,
               std::vector<QStringList> &Rutas)
{
    for (const NodoModelo390_2011 &n : Nodos) {
        QStringList ruta = Prefijo;
        ruta << n.elemento;
        if (!n.esGrupo() && n.campo == Campo)
            Rutas.push_back(ruta);
        rutas2011(n.hijos, Campo, ruta, Rutas);
    }
}

// A value of the box's kind: digits a text box of any width takes.
QString valorTexto(ClaseCasilla Clase, int n)
{
    switch (Clase) {
    case ClaseCasilla::Nif:
        return QStringLiteral("12345678Z");
    case ClaseCasilla::Telefono:
        return QStringLiteral("96123%1").arg(1000 + n);
    case ClaseCasilla::Entero:
        return QString::number(1 + n % 28);
    default:
        return QString::number(10 + n % 90);
    }
}

// Page 1 of a 2012 or 2011 window: every box open to the user that is no
// amount, found from the widget tree (again after each step: a mark opens
// boxes), typed or clicked, confirmed; filed as shown (Filada) or refused
// naming the box. A refused box is taken back; a filed mark stays, so that
// the boxes it opens are walked.
int recorrerPagina1(const anterior390::Capa &Capa,
                    const std::function<bool(const QByteArray &, const QString &, const QString &, bool)> &Filada)
{
    anterior390::Instalacion i(Capa);
    std::unique_ptr<TFormModelo390Anterior> ventana = Capa.ventana(i.empresa.datos);
    ventana->show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    QTest::mouseClick(ventana->control<TqvBoton>(QStringLiteral("qvBotonNuevaLiquidacion")), Qt::LeftButton);
    QApplication::processEvents();
    QTabWidget *paginas = ventana->PageControl1();
    QWidget *pagina = paginas->widget(0);
    const auto confirmar = [&] {
        i.empresa.dialogos.clear();
        QTest::mouseClick(ventana->control<TqvBoton>(QStringLiteral("qvBotonConfirmarDeclaracion")), Qt::LeftButton);
        QApplication::processEvents();
        return i.empresa.dialogos.kinds() == Capa.avisos;
    };
    const auto clicar = [&](QLineEdit *e) {
        MostrarPaginaDe(paginas, e);
        QTest::mouseClick(e, Qt::LeftButton, {}, e->rect().center());
        QApplication::processEvents();
    };
    EXPECT_TRUE(confirmar()) << avisos(i.empresa.dialogos).toStdString();
    QSet<QLineEdit *> vistas;
    int n = 0;
    int filadas = 0;
    for (bool nuevas = true; nuevas;) {
        nuevas = false;
        for (QLineEdit *e : pagina->findChildren<QLineEdit *>()) {
            if (qobject_cast<QComboBox *>(e->parentWidget()) || vistas.contains(e) || !e->isEnabled()
                || e->isReadOnly() || !e->isVisibleTo(pagina))
                continue;
            vistas.insert(e);
            nuevas = true;
            const ClaseCasilla clase = ventana->ClaseDeEdit(e);
            const QString nombre = ventana->NombreDeEdit(e);
            SCOPED_TRACE(nombre.toStdString() + " (" + e->objectName().toStdString() + ")");
            if (clase == ClaseCasilla::SinDeclarar) {
                ADD_FAILURE() << "page 1 offers a box its layout does not declare";
                continue;
            }
            if (clase == ClaseCasilla::Importe || clase == ClaseCasilla::Porcentaje)
                continue;
            const auto *enlazada = qobject_cast<TqvDBEdit *>(e);
            const QString clave = enlazada ? enlazada->DataField() : e->objectName();
            const bool marca = clase == ClaseCasilla::Marca || clase == ClaseCasilla::SiNo;
            const QString antes = e->text();
            if (marca)
                clicar(e);
            else
                teclear(paginas, e, valorTexto(clase, ++n));
            const QString mostrado = e->text();
            if (mostrado.trimmed().isEmpty() || mostrado == antes) {
                // A click that took the mark away, or a value it held.
                if (marca && mostrado != antes)
                    clicar(e);
                continue;
            }
            if (confirmar()) {
                ++filadas;
                const QByteArray copia = empresa390::leerFichero(i.copia());
                EXPECT_TRUE(Filada(copia, clave, mostrado, marca))
                    << "shown " << mostrado.toStdString() << ", not filed:\n" << copia.toStdString();
                if (marca)
                    continue;
            } else {
                const QString texto = avisos(i.empresa.dialogos);
                const QString suyo = nombre.startsWith(QStringLiteral("La ")) ? nombre.mid(3) : nombre;
                EXPECT_TRUE(texto.contains(suyo)) << "refused without naming the box: " << texto.toStdString();
            }
            // Taken back as it was; the return is whole again.
            if (marca)
                clicar(e);
            else
                teclear(paginas, e, antes);
            EXPECT_EQ(e->text(), antes);
            EXPECT_TRUE(confirmar()) << avisos(i.empresa.dialogos).toStdString();
        }
    }
    return filadas;
}

TEST(RecorridoCasillasFichero390, Page1Of2012)
{
    const std::vector<NodoXml> arbol = ArbolXmlModelo390_2012();
    const int filadas = recorrerPagina1(anterior390::capa2012(), [&](const QByteArray &Copia, const QString &Clave,
                                                                    const QString &Mostrado, bool Marca) {
        std::vector<QStringList> hojas, marcadas;
        rutas2012(arbol, Clave, {}, hojas, marcadas);
        // A mark files the element its condition opens; a text its leaf,
        // in the agency's capitals.
        return hayElemento(Copia, hojas, Mostrado.toUpper()) || (Marca && hayElemento(Copia, marcadas, QString()));
    });
    EXPECT_GT(filadas, 20);
}

TEST(RecorridoCasillasFichero390, Page1Of2011)
{
    const int filadas = recorrerPagina1(anterior390::capa2011(), [](const QByteArray &Copia, const QString &Clave,
                                                                   const QString &Mostrado, bool Marca) {
        std::vector<QStringList> rutas;
        rutas2011(DocumentoModelo390_2011(), Clave, {}, rutas);
        // A "Por poder," box kept beside the record: a legal representative.
        static const QRegularExpression poder(QStringLiteral("^qvDBEdit(Nombre|Nif|FechaPoder|Notaria)_[1-3]$"));
        if (const QRegularExpressionMatch m = poder.match(Clave); m.hasMatch())
            rutas.push_back({QStringLiteral("RepresentanteJuridica"), m.captured(1).replace(QStringLiteral("Nif"), QStringLiteral("NIF"))});
        // The agency's copy writes a mark as an empty element.
        return hayElemento(Copia, rutas, Marca ? QString() : Mostrado);
    });
    EXPECT_GT(filadas, 20);
}

} // namespace
