#include "app/Varios.h"

#include <gtest/gtest.h>

namespace {

TEST(LetraNIF, FollowsThePublishedTable)
{
    const QString tabla = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE");
    for (int resto = 0; resto < 23; ++resto)
        EXPECT_EQ(LetraNIF(resto), QString(tabla[resto]));
    EXPECT_EQ(LetraNIF(12345678), "Z");
    EXPECT_EQ(LetraNIF(23), "T");
}

struct CasoId {
    const char *id;
    bool valido;
};

class NIF : public ::testing::TestWithParam<CasoId> {};

TEST_P(NIF, IsCheckedByItsControlLetter)
{
    EXPECT_EQ(EsNIF(GetParam().id), GetParam().valido) << GetParam().id;
}

INSTANTIATE_TEST_SUITE_P(
    EsNIF, NIF,
    ::testing::Values(
        // Eight digits and the letter, either case.
        CasoId{"12345678Z", true}, CasoId{"12345678z", true}, CasoId{"00000000T", true},
        CasoId{"12345678A", false},
        // Foreign residents: X, Y and Z stand for 0, 1 and 2; W and N as X.
        CasoId{"X1234567L", true}, CasoId{"x1234567l", true}, CasoId{"Y1234567X", true},
        CasoId{"Z1234567R", true}, CasoId{"X1234567X", false}, CasoId{"Y1234567L", false},
        CasoId{"W1234567L", true}, CasoId{"N1234567L", true},
        // Not the platform's integer forms: no signs, blanks or hexadecimal.
        CasoId{"-1234567E", false}, CasoId{" 1234567L", false}, CasoId{"+1234567L", false},
        CasoId{"$00000FFT", false}, CasoId{"X-123456L", false},
        // Wrong length or shape.
        CasoId{"1234567Z", false}, CasoId{"123456789Z", false}, CasoId{"", false}, CasoId{"ABCDEFGHI", false}));

class CIF : public ::testing::TestWithParam<CasoId> {};

TEST_P(CIF, IsCheckedByItsForm)
{
    EXPECT_EQ(EsCif(GetParam().id), GetParam().valido) << GetParam().id;
}

INSTANTIATE_TEST_SUITE_P(
    EsCif, CIF,
    ::testing::Values(
        // Entities with a control digit.
        CasoId{"A58818501", true}, CasoId{"B12345674", true}, CasoId{"A58818502", false},
        CasoId{"B12345670", false}, CasoId{"A-58818501", true}, CasoId{" a58.818.501 ", true},
        CasoId{"B/1234567/4", true}, CasoId{"J12345674", true}, CasoId{"B1234567", false},
        // A control of 10 counts as 0: B0000000 has sum 0.
        CasoId{"B00000000", true}, CasoId{"B0000000A", false},
        // P, Q and S take a letter, A for 1 to J for 10.
        CasoId{"P0800000B", true}, CasoId{"Q2818002D", true}, CasoId{"S0000000J", true},
        CasoId{"P08000002", false}, CasoId{"Q2818002E", false},
        // A non-digit where a digit is expected.
        CasoId{"B1234X674", false}, CasoId{"A5881850X", false},
        // Personal ids: eight digits with a "0" added in front when short.
        CasoId{"12345678Z", true}, CasoId{"1234567L", true}, CasoId{"01234567L", true},
        CasoId{"12345678-Z", true}, CasoId{"12345678A", false},
        // Foreign residents.
        CasoId{"X1234567L", true}, CasoId{"X-1234567-L", true}, CasoId{"Y1234567X", true},
        CasoId{"Z1234567R", true}, CasoId{"X1234567X", false},
        // Foreign entities (N), permanent establishments of non-residents
        // (W), religious orders (R) and public bodies take the entity control
        // letter; N and W with a personal-id letter stay valid as stored
        // before, R with the control digit too.
        CasoId{"W1234567D", true}, CasoId{"N1234567D", true}, CasoId{"R1234567D", true},
        CasoId{"P1234567D", true}, CasoId{"w-1234567-d", true}, CasoId{"N1234567L", true},
        CasoId{"W1234567L", true}, CasoId{"R12345674", true}, CasoId{"W1234567E", false},
        CasoId{"N12345674", false}, CasoId{"W12345674", false}, CasoId{"R1234567E", false},
        CasoId{"N12X4567D", false},
        // K, L and M: the personal-id letter of the seven digits; the entity
        // digit stays valid as stored before.
        CasoId{"M1234567L", true}, CasoId{"K1234567L", true}, CasoId{"l1234567l", true},
        CasoId{"M12345674", true}, CasoId{"M1234567D", false}, CasoId{"K1234567Z", false},
        CasoId{"L12345675", false}, CasoId{"M12X4567L", false},
        // Letters that begin no Spanish tax id, and wrong lengths.
        CasoId{"I12345674", false}, CasoId{"O12345674", false}, CasoId{"T12345674", false},
        CasoId{"", false}, CasoId{"B123456745", false}, CasoId{"ESB12345674", false}));

struct CasoNombre {
    const char *nombre;
    const char *esperado;
};

class Nombres : public ::testing::TestWithParam<CasoNombre> {};

TEST_P(Nombres, AreCleanedForTheAgency)
{
    EXPECT_EQ(ValidarNombre(QString::fromUtf8(GetParam().nombre)), QString::fromUtf8(GetParam().esperado))
        << GetParam().nombre;
}

INSTANTIATE_TEST_SUITE_P(
    ValidarNombre, Nombres,
    ::testing::Values(CasoNombre{"López & Cía. (S.L.)", "LOPEZ CIA. S.L."},
                      CasoNombre{"Peña Güell, S.A.", "PEÑA GÜELL, S.A."},
                      CasoNombre{"àèìòù ÀÈÌÒÙ âêîôû", "ÀÈÌÒÙ ÀÈÌÒÙ ÂÊÎÔÛ"},
                      CasoNombre{"ÁÉÍÓÚ áéíóú", "AEIOU AEIOU"},
                      CasoNombre{"Calle Mayor nº 5, 2ª", "CALLE MAYOR N 5, 2"},
                      CasoNombre{"a(b)c\"d*e+f{g}h[i]j\\k!l|m#n·o$p~q%r¬s/t?u¿v¡w^x`y¨z´", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
                      CasoNombre{"Ça>b<c;d:e-f_g@h&i", "ABCDEFGHI"}, CasoNombre{"A§B¦C\xC2\x90" "D", "ABCD"},
                      CasoNombre{"PE¥A", "PEÑA"}, CasoNombre{"Straße", "STRAßE"},
                      CasoNombre{"a  b", "A B"}, CasoNombre{"a   b", "A  B"}, CasoNombre{"a    b", "A  B"},
                      CasoNombre{"O'Neill 1.000,5", "O'NEILL 1.000,5"}, CasoNombre{"", ""}));

TEST(NIFyCIF, NeverRaise)
{
    for (const char *raro : {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "999999999",
                             "X99999999", "--------", "........."}) {
        EXPECT_NO_THROW(EsNIF(QString::fromUtf8(raro)));
        EXPECT_NO_THROW(EsCif(QString::fromUtf8(raro)));
    }
}

} // namespace
