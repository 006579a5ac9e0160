#include "relatorios/sql_relatorio.h"

#include "data/motor_banco.h"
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

std::string SqlVendasDoPeriodo() {
    return std::string(
               "SELECT DATA, USUARIO, "
               "CASE WHEN COALESCE(FORMA_PAGTO, '') = '' THEN '") +
           kFormaNaoInformada +
           "' ELSE FORMA_PAGTO || '- ' || COALESCE(FORMA_PAGTO_NOME, '') END AS FORMA, "
           "TOTAL_BRUTO AS BRUTO, DESCONTO, TOTAL_LIQU AS LIQUIDO "
           "FROM VC WHERE DATA >= :DE AND DATA < :ATE AND COALESCE(SITUACAO, '') <> 'cancelado' "
           "UNION ALL "
           "SELECT DATA, USUARIO, '" +
           kFormaNaoInformada +
           "', SUM(PRCO_TOTL), 0, SUM(PRCO_TOTL) "
           "FROM VD WHERE VC_ID IS NULL AND DATA >= :DE AND DATA < :ATE GROUP BY DATA, USUARIO";
}

}  // namespace zorv
