#pragma once

#include <QMainWindow>
#include <QStringList>

class Arguments;
class TDatos;
class TDatosSesion;
class TqvFormContainer;
class QAction;
class QFrame;
class QScrollArea;

// A logout or a shutdown (SIGTERM, SIGINT): the windows close as the user
// closing them would; when every one has closed the program ends (exit code
// 0), while one that keeps what it could not store keeps it running.
void CerrarProgramaPorSenal();

// The main window. Its creation runs the start-up: reads the suite's nine
// arguments, upgrades the company database as the administrator, reconnects
// as the user, loads the company, and opens the window the suite asked for.
class TFormPrincipal : public QMainWindow {
    Q_OBJECT
public:
    // arguments: the command line without the program's own name.
    TFormPrincipal(TDatos &datos, TDatosSesion &sesion, const QStringList &arguments,
                   QWidget *parent = nullptr);
    ~TFormPrincipal() override;

    void VerModelo349();
    void VerModelo390();
    void VerMantenimientoFormularios(int TipoFormulario, int Formulario);
    void VerMantenimientoListados(int TipoListado, int Listado);

    TqvFormContainer *qvFormContainer;

protected:
    // The close box, or a logout: each list/record window it holds closes
    // by its own rule first (what was typed stored or asked about); a
    // window that keeps something unstored keeps the main window open.
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate(const QStringList &arguments);
    void StartUp(const Arguments &arguments);
    void ConectarSegundaBaseDatos();
    void Conectar(const QString &baseDatos, const QString &usuario, const QString &password);
    void CargarFondo();
    void MantenimientoFormulariosClick();
    void MantenimientoListadosClick();

    TDatos &m_datos;
    TDatosSesion &m_sesion;
    int m_opcionMenu = 0;
    // The year as the suite passed it, blanks kept: the layout is chosen by
    // that text ("2012 " opens the current layout), the year itself is
    // Ejercicio_0 without them.
    QString m_ejercicioArgumento;
    bool m_conexionUsuario = false; // the user's credentials replaced the administrator's

    QFrame *PanelBotones;
    QScrollArea *ScrollBox;
    QAction *MantenimientoFormularios;
    QAction *MantenimientoListados;
};
