# Reads Google Benchmark JSON output and prints subject/baseline ratios.
/"name":/ {
  n = $0; sub(/.*"name": *"/, "", n); sub(/".*/, "", n)
}
/"real_time":/ {
  t = $0; sub(/.*"real_time": */, "", t); sub(/,.*/, "", t)
  split(n, parts, "/"); g = parts[1]; rest = substr(n, length(g) + 2)
  if (rest ~ /^Baseline/) base[g] = t + 0
  else { order[++count] = n; group[n] = g; time[n] = t + 0 }
}
END {
  for (i = 1; i <= count; i++) {
    n = order[i]; g = group[n]
    if (g in base && base[g] > 0) printf "  %-60s %6.2fx baseline\n", n, time[n] / base[g]
  }
}
