/*
 * Turns the status bytes of a printer reply into error text and recognises the reply that only
 * reports missing paper. There are two ways to read a reply: by the single bits of ST1 and ST2,
 * where several messages can come out together, or by the extended code ST3, which gives one
 * message at most. The caller picks the way with a flag. The tables are indexed directly by bit
 * number or code, so the position of each text is its meaning. An empty result means there is
 * nothing to report.
 */
#include "fiscal/bematech/status_messages.h"

namespace zorv::bematech {

// The index is the bit number, so mask 0x10 (bit 4) selects "Impressora em erro". Moving an entry
// changes the meaning of a bit. The kST1 masks in the header name some of these same bits and must
// stay in step with the positions here. Bits 1 and 6 have texts although MensagensStatus can leave
// them out.
const std::array<const char*, 8> kMensagensST1 = {
    "Número de parâmetros de CMD inválido",    // 0
    "Cupom aberto",                            // 1
    "Comando inexistente",                     // 2
    "Primeiro dado de CMD não foi ESC (27d)",  // 3
    "Impressora em erro",                      // 4
    "Erro no relógio",                         // 5
    "Pouco papel",                             // 6
    "Fim de papel",                            // 7
};

// Indexed like the ST1 table, but by the bits of the second status byte: mask 0x10 selects
// "Alíquota não programada". MensagensStatus leaves none of these bits out, so each set bit of ST2
// adds its text.
const std::array<const char*, 8> kMensagensST2 = {
    "Comando não executado",                        // 0
    "CGC/IE do proprietário não programados",       // 1
    "Cancelamento não permitido",                   // 2
    "Capacidade de alíquotas programáveis lotada",  // 3
    "Alíquota não programada",                      // 4
    "Erro na Memória RAM CMOS não volátil",         // 5
    "Memória fiscal lotada",                        // 6
    "Tipo de parâmetro de CMD inválido",            // 7
};

// clang-format off
const std::array<const char*, 219> kMensagensST3 = {
    "Comando ok",  // 0
    "Comando inválido",  // 1
    "Erro desconhecido",  // 2
    "Número de parâmetro inválido",  // 3
    "Tipo de parâmetro inválido",  // 4
    "Todas alíquotas já programadas",  // 5
    "Totalizador não fiscal já programado",  // 6
    "Cupom fiscal aberto",  // 7
    "Cupom fiscal fechado",  // 8
    "ECF ocupado",  // 9
    "Impressora em erro",  // 10
    "Impressora sem papel",  // 11
    "Impressora com cabeça levantada",  // 12
    "Impressora off line",  // 13
    "Alíquota não programada",  // 14
    "Terminador de string faltando",  // 15
    "Acréscimo ou desconto maior que o total do cupom fiscal",  // 16
    "Cupom fiscal sem item vendido",  // 17
    "Comando não efetivado",  // 18
    "Sem espaço para novas formas de pagamento",  // 19
    "Forma de pagamento não programada",  // 20
    "Índice maior que número de forma de pagamento",  // 21
    "Formas de pagamento encerradas",  // 22
    "Cupom não totalizado",  // 23
    "Comando maior que 7f",  // 24
    "Cupom fiscal aberto e sem item",  // 25
    "Cancelamento não imediatamente após",  // 26
    "Cancelamento já efetuado",  // 27
    "Comprovante de crédito ou débito não permitido ou já emitido",  // 28
    "Meio de pagamento não permite tef",  // 29
    "Sem comprovante não fiscal aberto",  // 30
    "Comprovante de crédito ou débito já aberto",  // 31
    "Reimpressão não permitida",  // 32
    "Comprovante não fiscal já aberto",  // 33
    "Totalizador não fiscal não programado",  // 34
    "Cupom não fiscal sem item vendido",  // 35
    "Acréscimo e desconto maior que total cnf",  // 36
    "Meio de pagamento não indicado",  // 37
    "Meio de pagamento diferente do total de recebimento",  // 38
    "Não permitido mais de uma sangria ou suprimento",  // 39
    "Relatório já programado",  // 40
    "Relatório gerencial não programado",  // 41
    "Relatório gerencial não permitido",  // 42
    "Mfd não inicializada",  // 43
    "Mfd ausente",  // 44
    "Mfd sem número de série",  // 45
    "Mfd já inicializada",  // 46
    "Mfd lotada",  // 47
    "Cupom não fiscal aberto",  // 48
    "Memória fiscal desconectada",  // 49
    "Memória fiscal sem número de série da mfd",  // 50
    "Memória fiscal lotada",  // 51
    "Data inicial inválida",  // 52
    "Data final inválida",  // 53
    "Contador de redução z inicial inválido",  // 54
    "Contador de redução z final inválido",  // 55
    "Erro de alocação",  // 56
    "Dados do RTC incorretos",  // 57
    "Data anterior ao último documento emitido",  // 58
    "Fora de intervenção técnica",  // 59
    "Em intervenção técnica",  // 60
    "Erro na memória de trabalho",  // 61
    "Já houve movimento no dia",  // 62
    "Bloqueio por RZ",  // 63
    "Forma de pagamento aberta",  // 64
    "Aguardando primeiro proprietário",  // 65
    "Aguardando RZ",  // 66
    "Ecf ou loja igual a zero",  // 67
    "Cupom adicional não permitido",  // 68
    "Desconto maior que total vendido em ICMS",  // 69
    "Recebimento não fiscal nulo não permitido",  // 70
    "Acréscimo ou desconto maior que total não fiscal",  // 71
    "Memória fiscal lotada para novo cartucho",  // 72
    "Erro de gravação na MF",  // 73
    "Erro de gravação na MFD",  // 74
    "Dados do RTC anteriores ao último documento armazenado",  // 75
    "Memória fiscal sem espaço para gravar leituras da MFD",  // 76
    "Memória fiscal sem espaço para gravar versão do SB",  // 77
    "Descrição igual a default não permitido",  // 78
    "Extrapolado número de repetições permitidas",  // 79
    "Segunda via do comprovante de crédito ou débito não permitido",  // 80
    "Parcelamento fora da sequência",  // 81
    "Comprovante de crédito ou débito aberto",  // 82
    "Texto com sequência de ESC inválida",  // 83
    "Texto com sequência de ESC incompleta",  // 84
    "Venda com valor nulo",  // 85
    "Estorno de valor nulo",  // 86
    "Forma de pagamento diferente do total da sangria",  // 87
    "Redução não permitida em intervenção técnica",  // 88
    "Aguardando RZ para entrada em intervenção técnica",  // 89
    "Forma de pagamento com valor nulo não permitido",  // 90
    "Acréscimo e desconto maior que valor do item",  // 91
    "Autenticação não permitida",  // 92
    "Timeout na validação",  // 93
    "Comando não executado em impressora bilhete de passagem",  // 94
    "Comando não executado em impressora de Cupom Fiscal",  // 95
    "Cupom Não Fiscal fechado",  // 96
    "Parâmetro não ASCII em campo ASCII",  // 97
    "Parâmetro não ASCII num em campo ASCII num",  // 98
    "Tipo de transporte inválido",  // 99
    "Data e hora inválida",  // 100
    "Sem relatório gerencial",  // 101
    "Número do totalizador não fiscal inválido",  // 102
    "Parâmetro de acréscimo ou desconto inválido",  // 103
    "Acréscimo ou desconto em sangria ou suprimento não permitido",  // 104
    "Número do relatório gerencial inválido",  // 105
    "Forma de pagamento fonte não programada",  // 106
    "Forma de pagamento destino não programada",  // 107
    "Estorno maior que forma pagamento",  // 108
    "Caracter numérico na codificação GT não permitido",  // 109
    "Erro na inicialização da MF",  // 110
    "Nome do totalizador em branco não permitido",  // 111
    "Data e hora anteriores ao último doc armazenado",  // 112
    "Parâmetro de acréscimo ou desconto inválido",  // 113
    "Item anterior aos trezentos últimos",  // 114
    "Item não existe ou já cancelado",  // 115
    "Código com espaços não permitido",  // 116
    "Descrição sem caracter alfabético não permitido",  // 117
    "Acréscimo maior que valor do item",  // 118
    "Desconto maior que valor do item",  // 119
    "Desconto em iss não permitido",  // 120
    "Acréscimo em item já efetuado",  // 121
    "Desconto em item já efetuado",  // 122
    "Erro na Memória Fiscal chamar credenciado",  // 123
    "Aguardando gravação na Memória Fiscal",  // 124
    "Caracter repetido na codificação do GT",  // 125
    "Versão já gravada na memória fiscal",  // 126
    "Estouro de capacidade no cheque",  // 127
    "Timeout na leitura do cheque",  // 128
    "Mês inválido",  // 129
    "Coordenada inválida",  // 130
    "Sobreposição de texto",  // 131
    "Sobreposição de texto no valor",  // 132
    "Sobreposição de texto no extenso",  // 133
    "Sobreposição de texto no favorecido",  // 134
    "Sobreposição de texto na localidade",  // 135
    "Sobreposição de texto no opcional",  // 136
    "Sobreposição de texto no dia",  // 137
    "Sobreposição de texto no mês",  // 138
    "Sobreposição de texto no ano",  // 139
    "Usando MFD de outro ECF",  // 140
    "Primeiro dado diferente de ESC ou 1C",  // 141
    "Não permitido alterar sem intervenção técnica",  // 142
    "Dados da última RZ corrompidos",  // 143
    "Comando não permitido no modo inicialização",  // 144
    "Aguardando acerto de relógio",  // 145
    "MFD já inicializada para outra memória fiscal",  // 146
    "Aguardando acerto do relógio ou desbloqueio pelo teclado",  // 147
    "Valor forma de pagamento maior que máximo permitido",  // 148
    "Razão social em branco",  // 149
    "Nome de fantasia em branco",  // 150
    "Endereço em branco",  // 151
    "Estorno de CDC não permitido",  // 152
    "Dados do proprietário iguais ao atual",  // 153
    "Estorno de forma de pagamento não permitido",  // 154
    "Descrição forma de pagamento igual já programada",  // 155
    "Acerto de horário de verão só imediatamente após Redução Z",  // 156
    "Intervenção técnica não permitida MF reservada para Redução Z",  // 157
    "Senha CNPJ inválida",  // 158
    "Timeout na inicialização de nova MF",  // 159
    "Dados da MFD não encontrados",  // 160
    "Sangria ou Suprimento devem ser únicos no comprovante não fiscal",  // 161
    "Índice da forma de pagamento nulo não permitido",  // 162
    "UF de destino inválida",  // 163
    "Tipo de transporte incompatível com a UF de destino",  // 164
    "Descrição do primeiro item do Bilhete de passagem diferente de “TARIFA”",  // 165
    "Aguardando impressão de cheque ou autenticação",  // 166
    "Programação de CNPJ e IE preenchido com espaços em branco não permitido",  // 167
    "Número de impressões da fita detalhe nesta intervenção técnica esgotado",  // 168
    "Cupom fiscal já sub-totalizado",  // 169
    "Cupom não sub-totalizado",  // 170
    "Acréscimo em sub-total já efetuado",  // 171
    "Desconto em sub-total já efetuado",  // 172
    "Acréscimo com valor nulo não permitido",  // 173
    "Desconto com valor nulo não permitido",  // 174
    "Cancelamento de acréscimo ou desconto em sub-total não permitido",  // 175
    "Data inválida",  // 176
    "Valor do cheque nulo não permitido",  // 177
    "Valor do cheque inválido",  // 178
    "Cheque sem a informação da localidade não permitido",  // 179
    "Cancelamento de acréscimo em item não permitido",  // 180
    "Cancelamento de desconto em item não permitido",  // 181
    "Número máximo de itens atingido",  // 182
    "Número do item nulo não permitido",  // 183
    "Mais que duas alíquotas diferentes no Bilhete de Passagem não permitido",  // 184
    "Acréscimo ou Desconto em item não permitido",  // 185
    "Cancelamento de acréscimo ou desconto em item não permitido",  // 186
    "Clichê já impresso",  // 187
    "Texto opcional do cheque excedeu o máximo de linhas permitido",  // 188
    "Impressão automática no verso não disponível neste equipamento",  // 189
    "Timeout na inserção do cheque",  // 190
    "Overflow na capacidade de texto do comprovante de débito ou crédito",  // 191
    "Programação de espaços entre cupons menor que o mínimo permitido",  // 192
    "Equipamento não possui leitor de cheque",  // 193
    "Programação de alíquota com valor nulo não permitido",  // 194
    "Erro nao documentado",  // 195
    "Parâmetro Baud Rate inválido",  // 196
    "Configuração permitida somente pela porta do fisco",  // 197
    "Valor total do item excede 11 dígitos",  // 198
    "Programação da moeda com espaços em branco não permitido",  // 199
    "Casa decimais devem ser programadas com 2 ou 3",  // 200
    "Erro não documento",  // 201
    "Identificação do consumidor não permitido para sangria ou suprimento",  // 202
    "Casas decimais em quantidade maior que permitida",  // 203
    "Casas decimais do unitário maior que a permitida",  // 204
    "Posição reservada para ICMS",  // 205
    "Posição reservada para ISSQN",  // 206
    "Todas as alíquotas com a mesma vinculação não permitida",  // 207
    "Data de embarque anterior à data de emissão",  // 208
    "Alíquota para ISSQN não permitida sem inicialização da Inscrição Municipal",  // 209
    "Pacote do clichê gráfico fora da seqüência",  // 210
    "Espaço para armazenamento do clichê gráfico esgotado",  // 211
    "Clichê gráfico não disponível para confirmação",  // 212
    "CRC do clichê gráfico diferente do informado",  // 213
    "Intervalo inválido",  // 214
    "Usuário já programado",  // 215
    "Troca de MFD não danificada não permitida",  // 216
    "Detectada abertura do equipamento",  // 217
    "Cancelamento de Acréscimo/Desconto não permitido",  // 218
};
// clang-format on

std::string MensagensStatus(uint8_t st1, uint8_t st2, uint16_t st3, bool modoST3,
                            bool pedidoStatus) {
    // The two modes don't mix. With modoST3 the bytes ST1 and ST2 only decide whether there is an
    // error at all, and the text comes from ST3. Without it ST3 is not looked at, and each
    // reported bit adds one line. pedidoStatus matters only in the bit mode.
    std::string texto;
    if (modoST3) {
        // Three conditions must hold. Code 0 is "Comando ok" and is not an error. 218 is the last
        // index of the table, so a greater code would read past its end; the bound has to change
        // together with the array size. Finally ST1 or ST2 must have a bit set: the sum is made in
        // int, so two bytes of 0x80 give 256 and can't wrap to 0. With ST1 0x10, ST2 0 and ST3 14
        // the text is "Alíquota não programada"; with both bytes 0 the same code gives nothing.
        if (st3 >= 1 && st3 <= 218 && st1 + st2 != 0)
            texto = std::string(kMensagensST3[st3]) + "\r\n";
        // Leaving here keeps the bit texts out of an ST3 reply. The text is empty for code 0, for
        // a code beyond the table, and for a reply whose ST1 and ST2 are both 0.
        return texto;
    }
    // The bits come out interleaved: ST1 bit 0, ST2 bit 0, ST1 bit 1, ...
    for (int bit = 0; bit < 8; ++bit) {
        // Bit 0 gives 0x01 and bit 7 gives 0x80, which still fits the byte. The same mask tests
        // both status bytes, and the same bit number indexes both tables. With ST1 0x10 and ST2
        // 0x01 the ST2 text "Comando não executado" comes first, from round 0, and "Impressora em
        // erro" follows in round 4.
        const uint8_t mascara = static_cast<uint8_t>(1u << bit);
        // Applies to ST1 alone. Paper low is dropped in each reply, while an open coupon is
        // dropped only when the reply answers a status request, where it describes a state and not
        // a refusal. ST1 0x42 has both bits set: it gives an empty text for a status request, and
        // "Cupom aberto" with its CR LF for another command.
        const bool ignorado =
            mascara == kST1PoucoPapel || (mascara == kST1CupomAberto && pedidoStatus);
        if ((st1 & mascara) && !ignorado) texto += std::string(kMensagensST1[bit]) + "\r\n";
        // The skip flag is not used here: mask 0x40 in ST2 means that the fiscal memory is full,
        // which must be reported although the same mask in ST1 is only low paper.
        if (st2 & mascara) texto += std::string(kMensagensST2[bit]) + "\r\n";
    }
    // An empty text can also come from a reply with bits set, when those bits are among the
    // skipped ones. Testing this text for emptiness is therefore not the same as testing ST1 and
    // ST2 for zero.
    return texto;
}

// The two halves match the two ways of reading a reply, and either is enough. ST2 is not a
// parameter, so a caller who cares about its bits has to look at them separately. An ST3 code of
// 11 gives true whatever ST1 holds.
bool SomenteFimDePapel(uint8_t st1, uint16_t st3) {
    // ST1 is compared as a whole, not masked, because another bit means there is more to report
    // than missing paper. 0x80 gives true, while 0x84, with "Comando inexistente" added, gives
    // false unless ST3 is 11.
    return st1 == kST1FimPapel || st3 == kST3SemPapel;
}

}  // namespace zorv::bematech
