__turbopack_load_page_chunks__("/sessions/[id]", [
  "static/chunks/3261cwf_lt17d.js",
  "static/chunks/41xem4mb49qze.js",
  "static/chunks/0ikaeuii6clp8.js",
  "static/chunks/0_qxdj8fnvvmc.js",
  "static/chunks/turbopack-3ucp_8ryx349z.js"
])
