// The text helpers of the fiscal printer layer, gathered for the files that use several of
// them: accents, log line names, code pages, safe formatting and blanks.
#pragma once

#include "core/acentos.h"
#include "core/delphi_format.h"
#include "core/text_codec.h"
#include "core/trim.h"
#include "fiscal/driver/linha_log.h"
#include "fiscal/driver/pagina_codigo.h"
