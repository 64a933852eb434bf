#pragma once

#include <cstddef>

namespace framework {

// Keeps the memory of large call bodies warm while they keep coming. By default the allocator
// maps every block this large afresh and unmaps it when freed, so each call faulted in pages
// for its body, its text and its decoded bytes. From a large call on, blocks up to
// `largest_block` come from the heap and freed ones stay there for the next call; once no
// large call has come for two seconds, the default behaviour returns and the heap is
// trimmed. User-interface thread only.
void hold_bulk_memory(std::size_t largest_block);

}  // namespace framework
