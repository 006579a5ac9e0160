// The record lists of the driver seen through a few small helpers, and the record headers
// the driver's sources need.
#pragma once

#include "fiscal/driver/dados_rz.h"
#include "fiscal/driver/records_aliquota.h"
#include "fiscal/driver/records_comprovante_nao_fiscal.h"
#include "fiscal/driver/records_consumidor.h"
#include "fiscal/driver/records_forma_pagamento.h"
#include "fiscal/driver/records_relatorio_gerencial.h"
#include "fiscal/driver/records_totalizador_nao_tributado.h"
#include "fiscal/driver/records_unidade_medida.h"

namespace zorv {

template <class Lista>
int Quantos(const Lista& lista) {
    return lista.Count();
}

template <class Lista>
auto& Item(Lista& lista, int i) {
    return lista[i];
}

template <class Lista>
auto& Novo(Lista& lista) {
    return lista.New();
}

template <class Registro>
void DefineTipo(Registro& r, char tipo) {
    r.SetTipo(tipo);
}

template <class Registro>
char TipoDe(const Registro& r) {
    return r.Tipo();
}

}  // namespace zorv
