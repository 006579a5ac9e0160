// Prepares a ready-to-sell demo in the program's folder ($ZORVECF_HOME): on the first run
// the settings for the printer emulator, the payment forms the emulator has programmed, and
// a database with a small grocery's products and clients; later runs keep what is there and
// only point COM1 at the emulator again.
//
//   zorv-demo-setup EMULATOR_LINK [LIBRARY_FOLDER]
//
// With LIBRARY_FOLDER every run also points the component at the tree's maker's library
// there, which makes the CAT 52 and Ato Cotepe 17/04 files from the emulator's memory.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "configuracao/secao_config.h"
#include "core/paths.h"
#include "core/ui_services.h"
#include "dados/dm1.h"
#include "cadastros/verifica_cnpj_cpf.h"

namespace zorv {
namespace {

struct ConfigDemo {
    const char* chave;
    const char* valor;
};

constexpr ConfigDemo kConfig[] = {
    {"UtilizaImpressoraFiscal", "S"},
    {"ImprFiscal", "ecfBematech"},
    {"ECF_Porta", "1"},
    {"AliqPadrECF", "II"},
    {"MensagemPromocional", "VOLTE SEMPRE"},
    {"Empresa_RazaoSocial", "MERCEARIA BOA VISTA LTDA"},
    {"Empresa_Edrc", "RUA DAS FLORES, 120"},
    {"Empresa_Bairro", "CENTRO"},
    {"Empresa_Cidade", "CAMPINAS"},
    {"Empresa_UF", "SP"},
    {"Empresa_Cep", "13010-000"},
    {"Empresa_Tlfn", "(19) 3232-1000"},
    {"Empresa_CNPJ", "11.222.333/0001-81"},
    {"Empresa_IE", "244.123.456.119"},
    {"Empresa_QtdeDecimais", "2"},
    {"Empresa_UsuarioAtual", "CAIXA 1"},
    {"IBPT_Perc_Fed", "13"},
    {"IBPT_Perc_Est", "18"},
    {"IBPT_Perc_Mun", "0"},
    {"IBPT_Chave", "26.2.A"},
};

// The emulator's programmed payment forms, in its order.
constexpr const char* kFormasPagamento[] = {
    "01- DINHEIRO",
    "02- CARTÃO CRÉDITO",
    "03- CARTÃO DÉBITO",
    "04- CHEQUE",
};

// Aliquot indices of the emulator's table: 01 = ICMS 18 %, 02 = 12 %, 03 = 7 %, 04 = ISS 5 %,
// 05 = ICMS 25 %; II exempt, FF tax substitution.
struct ProdutoDemo {
    const char* corpo;  // the first 12 digits of the EAN-13 code
    const char* nome;
    const char* unidade;
    const char* aliquota;
    double icms, vista, prazo;
};

constexpr ProdutoDemo kProdutos[] = {
    {"789100010010", "ARROZ BRANCO TIPO 1 5KG", "PC", "II", 0, 24.90, 26.90},
    {"789100010011", "FEIJÃO CARIOCA TIPO 1 1KG", "PC", "II", 0, 8.49, 8.99},
    {"789100010012", "FEIJÃO PRETO 1KG", "PC", "II", 0, 9.29, 9.79},
    {"789100010013", "AÇÚCAR REFINADO 1KG", "PC", "03", 7, 4.99, 5.29},
    {"789100010014", "AÇÚCAR CRISTAL 5KG", "PC", "03", 7, 19.90, 21.50},
    {"789100010015", "CAFÉ TORRADO E MOÍDO 500G", "PC", "03", 7, 17.90, 18.90},
    {"789100010016", "ÓLEO DE SOJA 900ML", "UN", "03", 7, 7.49, 7.99},
    {"789100010017", "SAL REFINADO IODADO 1KG", "PC", "03", 7, 2.79, 2.99},
    {"789100010018", "FARINHA DE TRIGO 1KG", "PC", "03", 7, 5.49, 5.79},
    {"789100010019", "FARINHA DE MANDIOCA 500G", "PC", "03", 7, 6.29, 6.59},
    {"789100010020", "MACARRÃO ESPAGUETE 500G", "PC", "03", 7, 4.39, 4.69},
    {"789100010021", "MOLHO DE TOMATE 340G", "UN", "01", 18, 3.19, 3.39},
    {"789100010022", "LEITE UHT INTEGRAL 1L", "UN", "03", 7, 4.89, 5.19},
    {"789100010023", "LEITE CONDENSADO 395G", "UN", "01", 18, 6.99, 7.39},
    {"789100010024", "CREME DE LEITE 200G", "UN", "01", 18, 3.49, 3.69},
    {"789100010025", "MANTEIGA COM SAL 200G", "UN", "03", 7, 12.90, 13.50},
    {"789100010026", "MARGARINA CREMOSA 500G", "UN", "01", 18, 8.99, 9.49},
    {"789100010027", "QUEIJO MUSSARELA FATIADO 150G", "PC", "03", 7, 9.90, 10.50},
    {"789100010028", "PRESUNTO COZIDO FATIADO 200G", "PC", "01", 18, 8.49, 8.99},
    {"789100010029", "OVOS BRANCOS DÚZIA", "DZ", "II", 0, 11.90, 12.50},
    {"789100010030", "PÃO DE FORMA TRADICIONAL 500G", "PC", "03", 7, 8.79, 9.29},
    {"789100010031", "BISCOITO CREAM CRACKER 400G", "PC", "01", 18, 5.49, 5.89},
    {"789100010032", "BISCOITO RECHEADO CHOCOLATE 130G", "PC", "01", 18, 2.99, 3.19},
    {"789100010033", "ACHOCOLATADO EM PÓ 400G", "UN", "01", 18, 8.29, 8.79},
    {"789100010034", "BANANA PRATA KG", "KG", "II", 0, 6.98, 6.98},
    {"789100010035", "TOMATE KG", "KG", "II", 0, 8.49, 8.49},
    {"789100010036", "BATATA KG", "KG", "II", 0, 5.99, 5.99},
    {"789100010037", "CEBOLA KG", "KG", "II", 0, 4.99, 4.99},
    {"789100010038", "CARNE MOÍDA PATINHO KG", "KG", "03", 7, 42.90, 42.90},
    {"789100010039", "FRANGO CONGELADO INTEIRO KG", "KG", "03", 7, 13.98, 13.98},
    {"789100010040", "LINGUIÇA TOSCANA KG", "KG", "01", 18, 24.90, 24.90},
    {"789100010041", "REFRIGERANTE COLA 2L", "UN", "FF", 0, 9.99, 10.49},
    {"789100010042", "SUCO DE LARANJA INTEGRAL 1L", "UN", "01", 18, 11.90, 12.50},
    {"789100010043", "ÁGUA MINERAL SEM GÁS 1,5L", "UN", "FF", 0, 2.99, 3.19},
    {"789100010044", "CERVEJA PILSEN LATA 350ML", "UN", "05", 25, 4.29, 4.59},
    {"789100010045", "DETERGENTE LÍQUIDO 500ML", "UN", "01", 18, 2.49, 2.69},
    {"789100010046", "SABÃO EM PÓ 1KG", "PC", "01", 18, 14.90, 15.90},
    {"789100010047", "AMACIANTE DE ROUPAS 2L", "UN", "01", 18, 12.90, 13.90},
    {"789100010048", "PAPEL HIGIÊNICO FOLHA DUPLA 12 ROLOS", "PC", "01", 18, 21.90, 22.90},
    {"789100010049", "CREME DENTAL 90G", "UN", "01", 18, 4.49, 4.79},
    {"789100010050", "SABONETE EM BARRA 85G", "UN", "01", 18, 2.29, 2.49},
};

struct ClienteDemo {
    const char* base;  // the nine digits before the CPF's check digits
    const char* nome;
    const char* rg;
};

constexpr ClienteDemo kClientes[] = {
    {"111444777", "MARIA APARECIDA DOS SANTOS", "12.345.678-9"},
    {"529982247", "JOSÉ CARLOS PEREIRA", "23.456.789-0"},
    {"390533447", "ANA PAULA OLIVEIRA", "34.567.890-1"},
    {"168995350", "JOÃO BATISTA SOUZA", "45.678.901-2"},
    {"453178287", "FRANCISCA LIMA COSTA", "56.789.012-3"},
};

constexpr char kChaveDemo[] = "chave-demo.pem";

std::string Ean13(const std::string& corpo) {
    int soma = 0;
    for (size_t i = 0; i < 12; ++i) soma += (corpo[i] - '0') * (i % 2 ? 3 : 1);
    return corpo + std::to_string((10 - soma % 10) % 10);
}

std::string Cpf(const std::string& base) {
    std::string cpf = base;
    for (int passo = 0; passo < 2; ++passo) {
        int soma = 0, peso = static_cast<int>(cpf.size()) + 1;
        for (char c : cpf) soma += (c - '0') * peso--;
        int dv = 11 - soma % 11;
        cpf += std::to_string(dv >= 10 ? 0 : dv);
    }
    if (!TVerificaCnpjCpf(cpf).Verificar()) throw std::logic_error("CPF de demonstração inválido");
    return cpf;
}

void GravarConfiguracaoInicial(const TConfiguracao& ini) {
    std::vector<ChaveValor> valores;
    for (const ConfigDemo& c : kConfig) valores.push_back({c.chave, c.valor});
    ini.GravarVarias(kSecaoConfig, valores);  // one write of the file
    std::ofstream formas(ResolveProgramFile("FormaPgt.opc"), std::ios::trunc);
    for (const char* forma : kFormasPagamento) formas << forma << "\r\n";
}

void CadastrarProdutosEClientes(TDM1& dm) {
    TTable& pr = dm.TbProdutos;
    for (const ProdutoDemo& p : kProdutos) {
        pr.Append();
        pr.FieldByName("CODIGO1").SetAsString(Ean13(p.corpo));
        pr.FieldByName("NOME").SetAsString(p.nome);
        pr.FieldByName("UNIDADE").SetAsString(p.unidade);
        pr.FieldByName("ALIQ_ECF").SetAsString(p.aliquota);
        pr.FieldByName("ALIQ_ICMS").SetAsFloat(p.icms);
        pr.FieldByName("PRCO_VSTA").SetAsFloat(p.vista);
        pr.FieldByName("PRCO_PRZO").SetAsFloat(p.prazo);
        pr.FieldByName("IMPRIME").SetAsString("S");
        pr.Post();
    }
    TTable& cl = dm.TbClientes;
    for (const ClienteDemo& c : kClientes) {
        cl.Append();
        cl.FieldByName("CNPJ_CPF").SetAsString(Cpf(c.base));
        cl.FieldByName("NOME").SetAsString(c.nome);
        cl.FieldByName("IE_RG").SetAsString(c.rg);
        cl.Post();
    }
}

int Executar(const std::string& link, const std::string& pastaBiblioteca) {
    const TConfiguracao ini(TConfiguracao().Caminho());
    const bool primeiraVez = !ini.Existe();
    if (primeiraVez) GravarConfiguracaoInicial(ini);
    ini.Gravar({chaves::kSecaoPortas, "COM1", "", TConversao::Texto}, link);
    // The demo's signing key for the generated fiscal files, made by demo-run; a shop sets its
    // own.
    if (ini.Ler(chaves::kAssinaturaChavePrivada).empty() &&
        std::filesystem::exists(ResolveProgramFile(kChaveDemo)))
        ini.Gravar(chaves::kAssinaturaChavePrivada, kChaveDemo);

    // The maker's library of the tree, for the legal files of the settings window.
    if (!pastaBiblioteca.empty()) ini.Gravar(chaves::kBibliotecaPasta, pastaBiblioteca);

    TMainSettings settings;
    settings.Load(ini);
    ConfiguracaoDM1 configuracao;
    configuracao.FonteDados = settings.FonteDados;
    configuracao.Ini = ini;
    SilentUIServices ui;  // the set-up asks nothing of a person
    TDM1 dm(ui, configuracao);
    dm.AbrirProdutosEClientes();  // creates the database file when it is missing
    if (dm.TbProdutos.IsEmpty()) {
        CadastrarProdutosEClientes(dm);
        std::printf("demo: %zu produtos e %zu clientes cadastrados\n", std::size(kProdutos),
                    std::size(kClientes));
    }
    return 0;
}

}  // namespace
}  // namespace zorv

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fputs("uso: zorv-demo-setup CAMINHO_DA_IMPRESSORA [PASTA_DA_BIBLIOTECA]\n", stderr);
        return 2;
    }
    try {
        return zorv::Executar(argv[1], argc == 3 ? argv[2] : "");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zorv-demo-setup: %s\n", e.what());
        return 1;
    }
}
