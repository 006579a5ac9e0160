// The statements of the program are written with "?" and ":NOME" parameters and with LIKE
// taking no escape character, as the file engine reads them. The server numbers its
// parameters "$1", "$2" … and its LIKE takes "\" as escape unless told otherwise: this turns
// one text into the other. Quoted texts, quoted names and "--" comments are copied as they are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorv {

struct TextoServidor {
    std::string sql;
    // The name of each "$n" (index n - 1) without its colon; "" for a "?".
    std::vector<std::string> nomes;
};

// "LIKE ?" and "LIKE :X" become "LIKE $n ESCAPE ''" unless an ESCAPE follows already.
TextoServidor TraduzirParametros(std::string_view sql);

}  // namespace zorv
