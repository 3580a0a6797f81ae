/*
 * Writes the report of a run that has no model to show, from the name and the error number alone;
 * `quiet` is tested before `json`, so it silences both forms.
 */
#include <cstring>

#include "common/json_text.h"
#include "common/lister_command_line.h"
#include "common/stream_print.h"
#include "spliceinfo/listing.h"

void write_not_read(std::FILE* out, const char* name, int json, int quiet, int error_number)
{
    if (quiet)
        return;
    if (!json) {
        print_to(out, LISTER_NOT_READ, name);
        return;
    }
    print_to(out,
             "{\n  \"schema_version\": %d,\n  \"inputs\": [],\n  \"join\": null,\n  \"problems\": [],\n"
             "  \"notes\": [],\n  \"error\": {\"file\": ",
             SPLICEINFO_SCHEMA_VERSION);
    json_write_c_string(out, name);
    print_text(out, ", \"text\": ");
    json_write_c_string(out, std::strerror(error_number));
    print_text(out, "}\n}\n");
}
