__turbopack_load_page_chunks__("/_error", [
  "static/chunks/15zwwzij7j743.js",
  "static/chunks/0ikaeuii6clp8.js",
  "static/chunks/0_qxdj8fnvvmc.js",
  "static/chunks/turbopack-1rbq6qvurz9r5.js"
])
