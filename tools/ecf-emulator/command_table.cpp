/*
 * Ties each command byte to its handler and to what the host should expect back. FindCommand looks
 * the byte up, and ShapeOf uses that row to work out the length of the reply and whether it waits
 * for printing. Most rows state the length outright; those marked kReplyDepends are settled in
 * ShapeOf from the parameters that follow the command byte. Such a row therefore needs a matching
 * case in the switch, or its reply counts as empty.
 */
#include "ecf-emulator/command_table.h"

#include "ecf-emulator/register_table.h"

namespace zorv::emulator {
namespace {

using FP = FiscalPrinter;

// clang-format off
const CommandInfo kCommands[] = {
    // code  name                              reply            print  change ext   handler
    {0,   "AbreCupom",                          0,               true,  true,  false, &FP::AbreCupom},
    {5,   "ReducaoZ",                           0,               true,  true,  false, &FP::ReducaoZ},
    {6,   "LeituraX",                           0,               true,  true,  false, &FP::LeituraX},
    {7,   "ProgramaAliquota",                   0,               false, true,  false, &FP::ProgramaAliquota},
    {8,   "LeituraMemoriaFiscal",               kReplyDepends,   false, true,  false, &FP::LeituraMemoriaFiscal},
    {9,   "VendeItem",                          0,               false, true,  false, &FP::VendeItemPlain},
    {14,  "CancelaCupom",                       0,               true,  true,  false, &FP::CancelaCupom},
    {18,  "MudaHorarioVerao",                   0,               false, true,  false, &FP::MudaHorarioVerao},
    {19,  "Status",                             0,               false, false, false, &FP::Status},
    {20,  "LinhaRelatorioGerencial",            0,               true,  true,  false, &FP::LinhaRelatorio},
    {21,  "FechaRelatorio",                     0,               true,  true,  false, &FP::FechaRelatorio},
    {22,  "AbreGaveta",                         0,               false, false, false, &FP::AbreGaveta},
    {23,  "EstadoGaveta",                       1,               false, false, false, &FP::EstadoGaveta},
    {25,  "NaoFiscalCompleto",                  0,               true,  true,  false, &FP::NaoFiscalCompleto},
    {26,  "LerAliquotas",                       33,              false, false, false, &FP::LerAliquotas},
    {27,  "LerTotalizadores",                   219,             false, false, false, &FP::LerTotalizadores},
    {29,  "LerSubtotal",                        7,               false, false, false, &FP::LerSubtotal},
    {30,  "LerCOO",                             3,               false, false, false, &FP::LerCoo},
    {31,  "CancelaItemVendido",                 0,               false, true,  false, &FP::CancelaItemVendido},
    {32,  "SubtotalizaCupom",                   0,               false, true,  false, &FP::SubtotalizaCupom},
    {34,  "FechaCupom",                         0,               true,  true,  false, &FP::FechaCupom},
    {35,  "LerRegistrador",                     kReplyDepends,   false, false, false, &FP::LerRegistrador},
    {39,  "MudaArredondamento",                 0,               false, true,  false, &FP::MudaArredondamento},
    {40,  "ProgramaComprovanteNaoFiscal",       0,               false, true,  false, &FP::ProgramaComprovanteNaoFiscal},
    {56,  "VendeItemTresDecimais",              0,               false, true,  false, &FP::VendeItemThreeDec},
    {62,  "ComandoEstendido",                   kReplyDepends,   false, true,  false, &FP::Comando62},
    {63,  "VendeItemDescontoAcrescimo",         0,               false, true,  false, &FP::VendeItemExtended},
    {66,  "AbreCupomVinculado",                 0,               true,  true,  false, &FP::AbreCupomVinculado},
    {67,  "LinhaCupomVinculado",                0,               true,  true,  false, &FP::LinhaCupomVinculado},
    {69,  "LeituraXSerial",                     kReplyVariable,  false, false, false, &FP::LeituraXSerial},
    {70,  "CorrigeEstadoErro",                  0,               false, false, false, &FP::CorrigeEstado},
    {71,  "ProgramaFormaPagamento",             2,               false, true,  false, &FP::ProgramaFormaPagamento},
    {72,  "EfetuaPagamento",                    0,               false, true,  false, &FP::EfetuaPagamento},
    {77,  "AbreNaoFiscal",                      0,               true,  true,  true,  &FP::AbreNaoFiscal},
    {78,  "RegistraItemNaoFiscal",              0,               false, true,  true,  &FP::RegistraItemNaoFiscal},
    {79,  "SubtotalizaNaoFiscal",               0,               false, true,  true,  &FP::SubtotalizaNaoFiscal},
    {81,  "CancelaNaoFiscal",                   0,               true,  true,  true,  &FP::CancelaNaoFiscal},
    {82,  "ProgramaRelatorioGerencial",         0,               false, true,  true,  &FP::ProgramaRelatorioGerencial},
    {83,  "AbreRelatorioGerencial",             0,               true,  true,  true,  &FP::AbreRelatorioGerencial},
    {87,  "LerTotalizadoresMFD",                436,             false, false, true,  &FP::LerTotalizadoresMfd},
    {88,  "LerDadosUltimaReducaoMFD",           621,             false, false, true,  &FP::LerDadosReducaoMfd},
    {93,  "DescontoAcrescimoItemAnterior",      0,               false, true,  true,  &FP::DescontoAcrescimoItem},
    {102, "EncerraVinculado",                   0,               true,  true,  true,  &FP::EncerraVinculado},
    // Not a command of the real printer: the emulator hands over its memories (see README).
    {kComandoEntregaMemoria, "EntregaMemoria",  kReplyVariable,  false, false, true,  &FP::EntregaMemoria},
};
// clang-format on

}  // namespace

// Searches the table from the top, so the rows need no particular order, but a repeated code would
// only ever reach its first row. The pointer refers to the constant table and stays valid for the
// whole run. The model isn't considered here: a caller must test extendedOnly itself, as ShapeOf
// does.
const CommandInfo* FindCommand(uint8_t code) {
    for (const auto& info : kCommands)
        if (info.code == code) return &info;
    return nullptr;
}

// Takes the raw command, with the code in its first byte and the parameters after it. Code 29
// gives 7 bytes without printing, and code 0 gives no payload but waits for the print.
ReplyShape ShapeOf(std::string_view cmd, const PrinterModel& model) {
    // An empty command has no first byte to read, so it must leave before the lookup.
    if (cmd.empty()) return {};
    const CommandInfo* info = FindCommand(static_cast<uint8_t>(cmd[0]));
    // A command the model doesn't know gets the same empty shape as an unknown code: no payload
    // and no wait. Code 87 on a model without the extended protocol ends here.
    if (!info || (info->extendedOnly && !model.extended)) return {};
    // kReplyVariable passes through unchanged as the length, so users of the result must test for
    // -1 before treating it as a byte count.
    if (info->replyBytes != kReplyDepends) return {info->replyBytes, info->printing};
    std::string_view params = cmd.substr(1);
    switch (info->code) {
        // The shape set here replaces the row's print flag, which is false although the printed
        // reading does keep the host waiting. Missing parameters, and letters other than the two
        // tested, count as printing.
        case 8: {
            // The last letter: "I"/"i" print the reading, "R"/"r" send it as text.
            char mode = params.empty() ? 'I' : params.back();
            if (mode == 'R' || mode == 'r') return {kReplyVariable, false};
            return {0, true};
        }
        case 35: {
            // The register number is a raw byte, not a digit character. Without the cast, a value
            // of 128 or more would turn negative where char is signed. A missing parameter asks
            // for register 0.
            int number = params.empty() ? 0 : static_cast<uint8_t>(params[0]);
            return {FindRegister(number).bytes, false};
        }
        case 62: {
            // The subcommand is a character, so '7' is the byte 0x37 and not the number 7. With no
            // parameter it is 0, which matches none of the tests and ends in an empty payload.
            char sub = params.empty() ? 0 : params[0];
            if (sub == '7') return {308, false};
            if (sub == '0') return {1, false};
            if (sub == 'E') return {kReplyVariable, false};
            return {0, false};
        }
        // Reached only by a row marked kReplyDepends that has no case above.
        default:
            return {};
    }
}

}  // namespace zorv::emulator
