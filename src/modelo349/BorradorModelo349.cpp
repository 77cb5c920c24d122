#include "modelo349/BorradorModelo349.h"

#include "app/ModuloDatos.h"
#include "app/Varios.h"
#include "platform/dataset/Field.h"
#include "printing/ImprimirFormulario.h"
#include "printing/ModuloDatosInformes.h"

int PaginasBorrador349(int Operadores, int Rectificaciones)
{
    const auto paginas = [](int lineas) {
        return lineas <= 0 ? 0 : (lineas + LineasPaginaBorrador349 - 1) / LineasPaginaBorrador349;
    };
    return 1 + paginas(Operadores) + paginas(Rectificaciones);
}

void PrepararBorrador349(TDatosModelo349 &Datos, TDatosInformes &Informes)
{
    TqvIBQuery &q = Datos.qModelo349;
    q.close();
    q.paramByName(QStringLiteral("IDMODELO349"))
        .setValue(Datos.tModelo349.fieldByName(QStringLiteral("IDMODELO_349")).value());
    q.open();

    const int paginas =
        PaginasBorrador349(Datos.tOpeIntracomunitarias349.recordCount(), Datos.tRectificacionesAnteriores349.recordCount());
    ds::DataSet &rx = Informes.RxDatosSeleccion;
    if (rx.active() && !rx.isEmpty()) {
        rx.edit();
    } else {
        if (!rx.active())
            rx.open();
        rx.append();
    }
    rx.fieldByName(QStringLiteral("Usuario")).setAsString(NombreUsuario);
    rx.fieldByName(QStringLiteral("TotalPaginas")).setAsInteger(paginas);
    rx.post();

    Informes.RegistrarDataSet(QStringLiteral("qModelo349"), &Datos.qModelo349);
    Informes.RegistrarDataSet(QStringLiteral("tOpeIntracomunitarias349"), &Datos.tOpeIntracomunitarias349);
    Informes.RegistrarDataSet(QStringLiteral("tRectificacionesAnteriores349"), &Datos.tRectificacionesAnteriores349);
    Informes.PrepararTipoFormulario(349);
    Informes.DataSetPrincipalFormulario = Datos.dsqModelo349.dataSet();
}

void ImprimirBorrador349(TDatos &Datos, TDatosInformes &Informes, QWidget *parent)
{
    PrepararBorrador349(Datos, Informes);
    TFormImprimirFormulario dialogo(Datos, Informes, parent);
    dialogo.TipoFormulario1 = 349;
    dialogo.Mostrar();
}
