/*
 * Chooses the engine's way of writing the day and hour of DATA and builds from it one SELECT in
 * two halves: the sales, from VC_RESUMO or VC, and the VD items that have no sale.
 */
#include "relatorios/sql_relatorio.h"

#include "engines/motor_banco.h"
#include "relatorios/relatorio_vendas.h"

namespace zorv {

const TDialetoRelatorio& DialetoRelatorio(const TMotorBanco& motor) {
    // The file stores a moment as the text "aaaa-mm-dd hh:nn:ss.zzz"; the server as a
    // timestamp.
    static const TDialetoRelatorio kArquivo{"CAST(substr(DATA, 12, 2) AS INTEGER)",
                                            "substr(DATA, 1, 10)"};
    static const TDialetoRelatorio kServidor{"CAST(EXTRACT(HOUR FROM DATA) AS INTEGER)",
                                             "TO_CHAR(DATA, 'YYYY-MM-DD')"};
    return motor.Servidor() ? kServidor : kArquivo;
}

// The running sums are filtered by day and the VD half by moment, so with `comResumo` the period
// must cover whole days for both halves to agree. :DIA_DE and :DIA_ATE appear in the text only in
// that case.
std::string SqlVendasDoPeriodo(const TDialetoRelatorio& d, bool comResumo) {
    const std::string naoInformada = kFormaNaoInformada;
    std::string vendas =
        comResumo
            ? "SELECT DIA, HORA, USUARIO, FORMA, VENDAS, BRUTO, DESCONTO, LIQUIDO FROM VC_RESUMO "
              "WHERE DIA >= :DIA_DE AND DIA <= :DIA_ATE"
            : "SELECT " + d.dia + " AS DIA, " + d.hora +
                  " AS HORA, USUARIO, CASE WHEN COALESCE(FORMA_PAGTO, '') = '' THEN '" +
                  naoInformada +
                  "' ELSE FORMA_PAGTO || '- ' || COALESCE(FORMA_PAGTO_NOME, '') END AS FORMA, "
                  "1 AS VENDAS, TOTAL_BRUTO AS BRUTO, DESCONTO, TOTAL_LIQU AS LIQUIDO FROM VC "
                  "WHERE DATA >= :DE AND DATA < :ATE AND COALESCE(SITUACAO, '') <> 'cancelado'";
    // UNION ALL keeps identical rows; a plain UNION would merge two equal sales into one. Three
    // items of 10.00, 5.00 and 2.50 with the same DATA and USUARIO give one row with VENDAS 1 and
    // LIQUIDO 17.50.
    return vendas + " UNION ALL SELECT " + d.dia + ", " + d.hora + ", USUARIO, '" + naoInformada +
           "', 1, SUM(PRCO_TOTL), 0, SUM(PRCO_TOTL) FROM VD WHERE (VC_ID IS NULL OR VC_ID = 0) AND "
           "DATA >= :DE AND DATA < :ATE GROUP BY DATA, USUARIO";
}

}  // namespace zorv
