/*
 * Turns the command line into one OpcoesCLI with converted and checked values, or raises
 * std::invalid_argument with the text for the operator. LeOpcoes first walks the arguments,
 * converting option values through the small readers and gathering loose words as the command and
 * its arguments. Only then does it match the argument count against the command table, convert the
 * arguments and refuse options that belong to another command, so options may stand before or
 * after the command. A request for help skips this second stage.
 */
#include "zorvecf-ecf/cli_opcoes.h"

#include <cctype>
#include <stdexcept>

#include "core/number_format.h"
#include "core/trim.h"

namespace zorv::cli {
namespace {

// Each command with how many arguments it takes.
struct ComandoInfo {
    const char* nome;
    int argumentos;
};
// Options are not counted: "lmf" takes 2 even when --simplificada follows. LeOpcoes indexes the
// arguments by position after checking these counts, so a changed count needs its branch there
// changed too.
constexpr ComandoInfo kComandos[] = {
    {"estado", 0},     {"data-hora", 0},         {"info", 0},
    {"aliquotas", 0},  {"programa-aliquota", 2}, {"formas-pagamento", 0},
    {"leitura-x", 0},  {"reducao-z", 0},         {"lmf", 2},
    {"lmf-serial", 3}, {"espelho-lmf", 3},       {"dados-ultima-z", 0},
    {"gaveta", 0},     {"cancela-cupom", 0},     {"cupom", 0},
};

// The match is exact, letter case included. The result points into the constant table and stays
// valid; nullptr means unknown.
const ComandoInfo* AchaComando(const std::string& nome) {
    for (const auto& c : kComandos)
        if (nome == c.nome) return &c;
    return nullptr;
}

// Blanks around a typed option: spaces and tabs.
std::string TrimOpcao(const std::string& s) {
    return Trim(s, " \t");
}

// Keeps empty parts and returns at least one: "A;;B" gives "A", "" and "B", and a separator at the
// end adds an empty last part. LeItem depends on this to count the fields.
std::vector<std::string> Divide(const std::string& texto, char separador) {
    std::vector<std::string> partes;
    size_t inicio = 0;
    while (true) {
        size_t pos = texto.find(separador, inicio);
        // For the last part `pos` is npos, and the huge length that results is cut by substr at
        // the end of the text. `inicio` is at most the size of the text, which substr accepts.
        partes.push_back(TrimOpcao(texto.substr(inicio, pos - inicio)));
        if (pos == std::string::npos) return partes;
        inicio = pos + 1;
    }
}

}  // namespace

// `oque` opens the message, so that among many options the operator sees which value was refused.
double LeNumero(const std::string& texto, const std::string& oque) {
    double valor = 0;
    if (!TryStrToFloat(TrimOpcao(texto), valor))
        throw std::invalid_argument(oque + ": número inválido \"" + texto + "\"");
    return valor;
}

TDateTime LeData(const std::string& texto) {
    TDateTime data;
    if (!TryStrToDate(TrimOpcao(texto), data))
        throw std::invalid_argument("Data inválida: \"" + texto + "\" (use dd/mm/aaaa)");
    return data;
}

ItemCupom LeItem(const std::string& texto) {
    std::vector<std::string> p = Divide(texto, ';');
    // Five parts leave the unit out. A ";" inside a description would count as a separator and
    // shift the fields after it, so it cannot be typed there.
    if (p.size() < 5 || p.size() > 6)
        throw std::invalid_argument("Item inválido: \"" + texto +
                                    "\" (use CODIGO;DESCRICAO;ALIQUOTA;QTD;PRECO;UNIDADE)");
    ItemCupom item;
    item.Codigo = p[0];
    item.Descricao = p[1];
    // A two-digit code is the printer's aliquot index, as on the sale screen.
    item.Aliquota = p[2];
    // "01" becomes "T01", while "II", "5S" and "18T" pass unchanged. The casts are needed because
    // isdigit is undefined for negative values, which the bytes of an accented letter can be where
    // char is signed.
    if (item.Aliquota.size() == 2 && std::isdigit(static_cast<unsigned char>(item.Aliquota[0])) &&
        std::isdigit(static_cast<unsigned char>(item.Aliquota[1])))
        item.Aliquota = "T" + item.Aliquota;
    // Only the form of the numbers is checked here; VerificaCupom gives them to the component
    // before the coupon is opened.
    item.Qtd = LeNumero(p[3], "Quantidade");
    item.Preco = LeNumero(p[4], "Preço");
    if (p.size() == 6) item.Unidade = p[5];
    return item;
}

PagamentoCupom LePagamento(const std::string& texto) {
    // The first ":" divides the text: "01:50,00" gives code "01" and value 50. An empty code is
    // refused here, an unreadable value by LeNumero.
    size_t pos = texto.find(':');
    if (pos == std::string::npos || TrimOpcao(texto.substr(0, pos)).empty())
        throw std::invalid_argument("Pagamento inválido: \"" + texto + "\" (use CODIGO:VALOR)");
    return {TrimOpcao(texto.substr(0, pos)), LeNumero(texto.substr(pos + 1), "Valor do pagamento")};
}

OpcoesCLI LeOpcoes(const std::vector<std::string>& args) {
    OpcoesCLI o;
    // Remembers that a sale option was typed at all. The fields cannot tell: "--desconto 0" leaves
    // the same value as no option.
    bool usouOpcaoDeCupom = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as it stands, even one that begins with dashes, and moves `i`
        // past it so the loop does not read it again as a word. `a` is bound to the option's own
        // element and still names it afterwards.
        auto valor = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument("Falta o valor de " + a);
            return args[++i];
        };
        // Only noted here: the loop goes on, so a wrong option elsewhere on the line is still
        // reported instead of the help.
        if (a == "--help" || a == "-h" || a == "--ajuda") {
            o.Ajuda = true;
        } else if (a == "--porta") {
            o.Porta = TrimOpcao(valor());
            // An empty port would make the component search the serial ports, writing
            // frames to whatever devices it finds.
            if (o.Porta.empty()) throw std::invalid_argument("Porta não informada (--porta)");
        } else if (a == "--modelo") {
            o.Modelo = valor();
        } else if (a == "--timeout") {
            double t = LeNumero(valor(), "Tempo de espera");
            // The lower limit is tested before the fraction is cut, so the stored time-out cannot
            // become 0: 0.5 is refused and 2.5 is kept as 2.
            if (t < 1 || t > 3600)
                throw std::invalid_argument("Tempo de espera deve estar entre 1 e 3600 segundos");
            o.TimeOut = static_cast<int>(t);
            o.TimeOutInformado = true;
        } else if (a == "--log") {
            o.ArqLOG = valor();
        } else if (a == "--chave") {
            o.ArquivoChave = valor();
        } else if (a == "--simplificada") {
            o.Simplificada = true;
        } else if (a == "--confirmar") {
            o.Confirmar = true;
        } else if (a == "--cpf") {
            o.CPF = valor(), usouOpcaoDeCupom = true;
        } else if (a == "--nome") {
            o.Nome = valor(), usouOpcaoDeCupom = true;
        } else if (a == "--endereco") {
            o.Endereco = valor(), usouOpcaoDeCupom = true;
        } else if (a == "--item") {
            o.Itens.push_back(LeItem(valor())), usouOpcaoDeCupom = true;
        } else if (a == "--desconto") {
            o.Desconto = LeNumero(valor(), "Desconto"), usouOpcaoDeCupom = true;
            // The discount is typed as a positive amount and Cupom reverses its sign, 5 becoming
            // -5; a negative one would arrive with the opposite meaning.
            if (o.Desconto < 0) throw std::invalid_argument("Desconto não pode ser negativo");
        } else if (a == "--pagamento") {
            o.Pagamentos.push_back(LePagamento(valor())), usouOpcaoDeCupom = true;
        } else if (a == "--mensagem") {
            o.Mensagem = valor(), usouOpcaoDeCupom = true;
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            // Only words with two dashes are taken for mistyped options; one such as "-5" goes on
            // as a command or argument.
            throw std::invalid_argument("Opção desconhecida: " + a);
        } else if (o.Comando.empty()) {
            // The first loose word is the command. Checking it before it is stored is what allows
            // AchaComando's result to be dereferenced after the loop.
            if (!AchaComando(a)) throw std::invalid_argument("Comando desconhecido: " + a);
            o.Comando = a;
        } else {
            o.Argumentos.push_back(a);
        }
    }
    if (o.Ajuda) return o;
    if (o.Comando.empty()) throw std::invalid_argument("Informe o comando (veja --help)");

    const ComandoInfo& c = *AchaComando(o.Comando);
    // From here on the positions used below are known to exist.
    if (static_cast<int>(o.Argumentos.size()) != c.argumentos)
        throw std::invalid_argument("O comando " + o.Comando + " espera " +
                                    std::to_string(c.argumentos) + " argumento(s); veja --help");
    const auto& a = o.Argumentos;
    // Reads two neighbouring dates, the first at index `i`. Equal dates pass, which gives a period
    // of one day.
    auto periodo = [&](size_t i) {
        o.DataInicial = LeData(a[i]);
        o.DataFinal = LeData(a[i + 1]);
        if (o.DataFinal < o.DataInicial)
            throw std::invalid_argument("A data final é anterior à data inicial");
    };
    if (o.Comando == "lmf") {
        periodo(0);
    } else if (o.Comando == "lmf-serial") {
        periodo(0);
        o.Arquivo = a[2];
    } else if (o.Comando == "espelho-lmf") {
        // The file comes first here and the dates follow at 1 and 2, while lmf-serial has the
        // dates first and the file at 2.
        o.Arquivo = a[0];
        periodo(1);
        // Asked for before the printer is contacted, so a long reading is not started without a
        // key named to sign it.
        if (o.ArquivoChave.empty())
            throw std::invalid_argument(
                "Informe a chave privada que assina o espelho (--chave ARQUIVO.pem)");
    } else if (o.Comando == "programa-aliquota") {
        o.Taxa = LeNumero(a[0], "Alíquota");
        // Both limits are excluded: 0 and 100 are refused, 99.99 passes.
        if (o.Taxa <= 0 || o.Taxa >= 100)
            throw std::invalid_argument("Alíquota deve estar entre 0 e 100");
        std::string tipo = TrimOpcao(a[1]);
        if (tipo != "T" && tipo != "t" && tipo != "S" && tipo != "s")
            throw std::invalid_argument("Tipo da alíquota deve ser T (ICMS) ou S (ISS)");
        // The comparisons above leave exactly one letter, so tipo[0] exists. ExecutaComando tests
        // the upper-case form.
        o.TipoAliquota = static_cast<char>(std::toupper(static_cast<unsigned char>(tipo[0])));
    }
    // These checks wait until the whole line is read, because the option may come before its
    // command. Refusing a misplaced option keeps it from being silently ignored.
    if (o.Simplificada && o.Comando != "lmf")
        throw std::invalid_argument("--simplificada só vale para o comando lmf");
    if (o.Confirmar && o.Comando != "cancela-cupom")
        throw std::invalid_argument("--confirmar só vale para o comando cancela-cupom");
    if (usouOpcaoDeCupom && o.Comando != "cupom")
        throw std::invalid_argument("As opções de venda só valem para o comando cupom");
    if (o.Comando == "cupom") {
        // Refused here as a wrong command line, before a port is opened or a coupon started.
        if (o.Itens.empty()) throw std::invalid_argument("Informe ao menos um item (--item)");
        if (o.Pagamentos.empty())
            throw std::invalid_argument("Informe ao menos um pagamento (--pagamento CODIGO:VALOR)");
    }
    return o;
}

// A raw literal, printed as it stands with its backslash and quotes; a closing parenthesis
// directly before a double quote would end it early. Nothing ties it to kComandos or to the
// defaults in OpcoesCLI, so a change there has to be repeated here by hand.
const char* const kAjuda = R"(Uso: zorvecf-ecf [opções] COMANDO [ARGUMENTOS]

Opera a impressora fiscal (ECF): uma operação por execução. Em caso de erro mostra a
mensagem da impressora e termina com código diferente de zero.

Opções:
  --porta PORTA      COM1..COM4, um dispositivo (/dev/ttyS0, /dev/ttyUSB0) ou
                     tcp:HOST:PORTA (padrão COM1)
  --modelo MODELO    modelo da impressora (padrão ecfBematech)
  --timeout S        limite, em segundos, de cada comando inteiro, impressão incluída
                     (sem esta opção: 3 segundos de espera pela resposta, e os comandos
                     que imprimem esperam o tempo próprio deles)
  --log ARQUIVO      grava o log de comandos da impressora nesse arquivo
  --chave ARQUIVO    chave privada RSA (PEM) que assina o espelho da LMF
  --help             mostra esta ajuda

Comandos:
  estado                          estado da impressora
  data-hora                       data e hora da impressora
  info                            número de série, versão, números do ECF e da loja,
                                  contadores e grande total
  aliquotas                       alíquotas programadas
  programa-aliquota TAXA T|S      programa uma alíquota (T = ICMS, S = ISS), ex.: 18,00 T
  formas-pagamento                formas de pagamento programadas
  leitura-x                       imprime a Leitura X
  reducao-z                       imprime a Redução Z
  lmf DATA_INICIAL DATA_FINAL [--simplificada]
                                  imprime a Leitura da Memória Fiscal por datas
  lmf-serial DATA_INICIAL DATA_FINAL ARQUIVO
                                  grava a Leitura da Memória Fiscal num arquivo
  espelho-lmf ARQUIVO DATA_INICIAL DATA_FINAL
                                  grava o espelho da LMF assinado (requer --chave)
  dados-ultima-z                  dados da última Redução Z
  gaveta                          abre a gaveta
  cancela-cupom [--confirmar]     cancela o cupom fiscal aberto, mostrando o COO e o total;
                                  um cupom já emitido (venda concluída) só é cancelado
                                  com --confirmar
  cupom                           vende um cupom inteiro com as opções:
      --cpf DOC --nome NOME       consumidor (opcionais; o nome requer o documento)
      --endereco TEXTO            endereço do consumidor (requer o nome)
      --item "CODIGO;DESCRICAO;ALIQUOTA;QTD;PRECO;UNIDADE"
                                  um item (repita para cada item; UNIDADE opcional);
                                  ALIQUOTA: índice da impressora (01, 02...), II, NN, FF
                                  ou a taxa (18, 18T, 5S)
      --desconto VALOR            desconto no subtotal, em reais
      --pagamento "CODIGO:VALOR"  um pagamento (repita para cada forma)
      --mensagem TEXTO            mensagem do rodapé ("|" quebra a linha)

Datas no formato dd/mm/aaaa; números aceitam "," ou "." como separador decimal.

Exemplo:
  zorvecf-ecf --porta /dev/ttyUSB0 cupom --item "7891000100103;ARROZ TIPO 1 5KG;01;2;21,90;UN" \
      --pagamento "01:50,00"
)";

}  // namespace zorv::cli
