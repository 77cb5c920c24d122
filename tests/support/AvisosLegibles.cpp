#include "AvisosLegibles.h"

#include "AvisosMostrados.h"

#include <QStringList>

void AvisosLegibles::OnTestStart(const ::testing::TestInfo &)
{
    avisos_mostrados::olvidar();
}

void AvisosLegibles::OnTestEnd(const ::testing::TestInfo &)
{
    // The program's notices and questions; a window or a document shown
    // through the seam (the designer's source, a file dialog) is none, nor
    // is the event guard's fallback error box ("Error"), which the program
    // replaces by its own notices at start-up (InstalarGuardaEventos).
    static const QStringList notices = {QStringLiteral("Aviso"),         QStringLiteral("AvisoError"),
                                        QStringLiteral("AvisoNew"),      QStringLiteral("ConfirmarProceso"),
                                        QStringLiteral("Entrada_Datos"),
                                        QStringLiteral("InputBox"),      QStringLiteral("MessageDlg"),
                                        QStringLiteral("RegistroCambiado"), QStringLiteral("ShowMessage"),
                                        QStringLiteral("Warning")};
    for (const ui::DialogRequest &aviso : avisos_mostrados::mostrados()) {
        if (!notices.contains(aviso.kind))
            continue;
        for (const QString *texto : {&aviso.caption, &aviso.text, &aviso.details}) {
            const QString ajeno = avisos_mostrados::ajeno(*texto);
            if (!ajeno.isEmpty())
                ADD_FAILURE() << "A notice (" << aviso.kind.toStdString() << ") shows \"" << ajeno.toStdString()
                              << "\", which the user cannot act on:\n"
                              << texto->toStdString();
        }
    }
    avisos_mostrados::olvidar();
}
