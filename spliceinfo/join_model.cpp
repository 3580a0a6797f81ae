#include "spliceinfo/join_model.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "common/growing_array.h"
#include "common/hex_digits.h"

void init_join_model(join_model* model)
{
    *model = join_model{};
    init_address_ranges(&model->addresses);
}

void free_join_model(join_model* model)
{
    for (std::size_t i = 0; i < model->input_count; ++i)
        free_range_set(&model->inputs[i].ranges);
    std::free(model->inputs);
    std::free(model->entries);
    free_address_ranges(&model->addresses);
    *model = join_model{};
}

int add_input(join_model* model, const char* name, int position)
{
    if (!make_room(&model->inputs, &model->input_room, model->input_count, 16))
        return -1;
    input_summary* in = &model->inputs[model->input_count];
    *in = input_summary{};
    in->name = name;
    in->position = position;
    init_range_set(&in->ranges);
    for (long& at : in->last_entry)
        at = -1;
    in->intel_hex_entry = -1;
    return static_cast<int>(model->input_count++);
}

bool reads_as_intel_hex(const char* text, std::size_t held, std::size_t length)
{
    // A count, an address, a type and a checksum: 5 bytes and the data.
    if (held < length || length < 11 || length % 2 == 0 || text[0] != ':')
        return false;
    for (std::size_t i = 1; i < length; ++i)
        if (any_case_hex_digit_value(text[i]) < 0)
            return false;
    const unsigned count = any_case_hex_digit_value(text[1]) << 4 | any_case_hex_digit_value(text[2]);
    const unsigned type = any_case_hex_digit_value(text[7]) << 4 | any_case_hex_digit_value(text[8]);
    return (length - 1) / 2 == count + 5 && type <= 5;
}

entry* last_entry(join_model* model, entry_kind kind, int input)
{
    const long at = model->inputs[input].last_entry[kind];
    return at < 0 ? nullptr : &model->entries[at];
}

int add_entry(join_model* model, entry_kind kind, int input, std::uint64_t line, bool continues,
              const entry_fields& fields)
{
    input_summary& in = model->inputs[input];
    const bool intel_hex = kind == KIND_NOT_A_RECORD && fields.not_a_record.intel_hex;
    if (intel_hex && in.intel_hex_entry >= 0) {
        ++model->entries[in.intel_hex_entry].lines;
        return 0;
    }
    entry* last = last_entry(model, kind, input);
    if (!intel_hex && last != nullptr && (last->summary || continues)) {
        last->last_line = line;
        ++last->lines;
        return 0;
    }
    if (!make_room(&model->entries, &model->entry_room, model->entry_count, 16))
        return ENOMEM;
    entry e;
    e.kind = kind;
    e.fields = fields;
    e.input = input;
    e.line = line;
    e.last_line = line;
    e.lines = 1;
    if (intel_hex) {
        // Shown whatever came before, and no run of other lines goes on in it.
        in.intel_hex_entry = static_cast<long>(model->entry_count);
    } else {
        e.summary = in.shown[kind] >= ENTRIES_SHOWN;
        ++in.shown[kind];
        in.last_entry[kind] = static_cast<long>(model->entry_count);
    }
    model->entries[model->entry_count++] = e;
    return 0;
}

void finish_join_model(join_model* model)
{
    // A loader that stops at a termination record with no data record
    // after it in the join has every byte. Of a run summed up, the first
    // stands for all: when data follows it, some of them lose that data.
    const std::uint64_t start = model->start.from_input ? model->start.address : 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < model->entry_count; ++i) {
        entry e = model->entries[i];
        if (e.kind == KIND_TERMINATION_INSIDE && e.fields.termination.records_before == model->data_records)
            e.kind = KIND_TERMINATION_AT_END;
        // An S7 start that the join keeps is nothing to note.
        if (e.kind == KIND_START_ADDRESS && e.fields.start_address.address == start)
            continue;
        model->entries[kept++] = e;
    }
    model->entry_count = kept;
    for (std::size_t i = 0; i < model->input_count; ++i) {
        for (long& at : model->inputs[i].last_entry)
            at = -1;
        model->inputs[i].intel_hex_entry = -1;
    }
}

std::uint64_t problem_count(const join_model* model)
{
    std::uint64_t n = 0;
    for (std::size_t i = 0; i < model->entry_count; ++i)
        n += is_problem(model->entries[i].kind);
    return n;
}
