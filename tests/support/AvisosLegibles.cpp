#include "AvisosLegibles.h"

#include "AvisosMostrados.h"

void AvisosLegibles::OnTestStart(const ::testing::TestInfo &)
{
    avisos_mostrados::olvidar();
}

void AvisosLegibles::OnTestEnd(const ::testing::TestInfo &)
{
    for (const ui::DialogRequest &aviso : avisos_mostrados::mostrados()) {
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
