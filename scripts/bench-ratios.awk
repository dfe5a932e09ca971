# Reads the JSON of repeated, randomly interleaved Google Benchmark runs and
# prints, for every benchmark "Group/name", its time as a ratio to the
# group's baseline "Group/Baseline...": the median over the repetitions of
# the ratio of the two runs of the same repetition, the quartiles and the
# range of those ratios, and the median times themselves. One moment's
# ratio on a shared machine says little; the spread says how much.

function ns(t, unit) {
  if (unit == "s") return t * 1e9
  if (unit == "ms") return t * 1e6
  if (unit == "us") return t * 1e3
  return t
}

function human(t) {
  if (t >= 1e9) return sprintf("%.2f s", t / 1e9)
  if (t >= 1e6) return sprintf("%.2f ms", t / 1e6)
  if (t >= 1e3) return sprintf("%.1f us", t / 1e3)
  return sprintf("%.0f ns", t)
}

function value(line) {
  sub(/^[^:]*: */, "", line); sub(/,? *$/, "", line); gsub(/"/, "", line)
  return line
}

# Sorts a[1..n] in place.
function sort(a, n,    i, j, v) {
  for (i = 2; i <= n; i++) {
    v = a[i]
    for (j = i - 1; j >= 1 && a[j] > v; j--) a[j + 1] = a[j]
    a[j + 1] = v
  }
}

# The q-quantile of a sorted a[1..n], interpolated.
function quantile(a, n, q,    p, lo) {
  if (n == 1) return a[1]
  p = 1 + q * (n - 1); lo = int(p)
  if (lo >= n) return a[n]
  return a[lo] + (p - lo) * (a[lo + 1] - a[lo])
}

function median(name,    k, r, v) {
  k = 0
  for (r = 0; r < maxrep[name]; r++) if ((name, r) in time) v[++k] = time[name, r]
  sort(v, k)
  return quantile(v, k, 0.5)
}

/"benchmarks": *\[/ { inside = 1; next }
!inside { next }
/^    \{/ { name = ""; type = "iteration"; rep = 0; t = ""; unit = "ns"; failed = 0; next }
/^      "name":/ { name = value($0); next }
/^      "run_type":/ { type = value($0); next }
/^      "repetition_index":/ { rep = value($0) + 0; next }
/^      "real_time":/ { t = value($0) + 0; next }
/^      "time_unit":/ { unit = value($0); next }
/^      "error_occurred": *true/ { failed = 1; next }
/^    \}/ {
  if (type != "iteration" || failed || t == "" || name == "") next
  if (!(name in seen)) { seen[name] = 1; order[++count] = name }
  time[name, rep] = ns(t, unit)
  if (rep + 1 > maxrep[name]) maxrep[name] = rep + 1
  g = name; sub(/\/.*/, "", g)
  rest = substr(name, length(g) + 2)
  if (rest ~ /^Baseline/) base[g] = name
  next
}

END {
  sort(order, count) # the runs came in a random order
  for (i = 1; i <= count; i++) {
    n = order[i]; g = n; sub(/\/.*/, "", g)
    if (!(g in base) || base[g] == n) continue
    b = base[g]; k = 0
    delete ratio
    for (r = 0; r < maxrep[n]; r++)
      if (((n, r) in time) && ((b, r) in time) && time[b, r] > 0) ratio[++k] = time[n, r] / time[b, r]
    if (k == 0) continue
    sort(ratio, k)
    printf "  %-62s %7.3fx  quartiles %6.3f-%-6.3f range %6.3f-%-6.3f  %2d runs  (%s vs %s)\n", n,
           quantile(ratio, k, 0.5), quantile(ratio, k, 0.25), quantile(ratio, k, 0.75), ratio[1], ratio[k], k,
           human(median(n)), human(median(b))
  }
}
