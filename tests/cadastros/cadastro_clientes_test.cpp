// The quick client registration's rules on a real database file: the CPF/CNPJ check as typed,
// the lookup of the CL row and the storing of a new or an existing client.
#include <gtest/gtest.h>

#include "cadastros/cadastro_clientes.h"
#include "dados/data_fixture.h"
#include "dados/dm1.h"

namespace zorv::test {
namespace {

TEST(ConferirCPFCNPJ, RefusesAWrongLengthOrAWrongCheckDigit) {
    const struct {
        const char* texto;
        std::string recusa;
    } casos[] = {
        {"11144477735", ""},
        {"11222333000181", ""},
        {"11.222.333/0001-81", ""},
        {"1114447773", kMsgCPFCNPJNumeroDigitos},
        {"111.444.777-35", ""},  // 14 characters, read without its punctuation
        {"111444777350", kMsgCPFCNPJNumeroDigitos},
        {"11144477736", "CPF 11144477736 inválido!"},
        {"11.222.333/0001-82", "CPF 11222333000182 inválido!"},
    };
    for (const auto& c : casos) EXPECT_EQ(ConferirCPFCNPJ(c.texto), c.recusa) << c.texto;
}

class CadastroClientes : public DataTest {
  protected:
    std::unique_ptr<TDM1> dm = NewDM1();
};

using CadastroClientesMotores = NosDoisMotores<CadastroClientes>;
ZORV_NOS_DOIS_MOTORES(CadastroClientesMotores);

TEST_P(CadastroClientesMotores, ANewClientNeedsNumberAndNameAndAnExistingOneIsChangedInPlace) {
    TCliente gravado;
    EXPECT_EQ(GravarCliente(*dm, {"", "ANA", ""}, true, gravado), TGravacaoCliente::SemNumero);
    EXPECT_EQ(GravarCliente(*dm, {"11144477735", "", ""}, true, gravado),
              TGravacaoCliente::SemNome);
    EXPECT_FALSE(LocalizarCliente(*dm, "11144477735"));

    ASSERT_EQ(GravarCliente(*dm, {"11144477735", "ana silva", "12.345"}, true, gravado),
              TGravacaoCliente::Gravado);
    EXPECT_EQ(gravado.CNPJ_CPF, "11144477735");
    const auto achado = LocalizarCliente(*dm, "11144477735");
    ASSERT_TRUE(achado);
    EXPECT_EQ(achado->NOME, gravado.NOME);
    EXPECT_EQ(achado->IE_RG, "12.345");

    // Not new: the row of that number takes the new name, an empty one included.
    ASSERT_EQ(GravarCliente(*dm, {"11144477735", "", "9"}, false, gravado),
              TGravacaoCliente::Gravado);
    dm->TbClientes.Close();
    dm->TbClientes.Open();
    EXPECT_EQ(dm->TbClientes.RecordCount(), 1);
    EXPECT_EQ(LocalizarCliente(*dm, "11144477735")->IE_RG, "9");
}

}  // namespace
}  // namespace zorv::test
