# Sourced by scripts/package-test.sh --measure RUNS: times, in a fresh root each run, from the
# start of `apt-get install` of the three packages (consent and contact preseeded, Debian's
# gophernicus installed as it ships, the cities already chosen in the app's settings) to six
# rows filled in the app. The gateway's service starts when its postinst asks for it; the
# app starts when apt-get returns (--app-delay seconds later), or with --early as soon as its
# own package is configured.
# Every time is in seconds from the start of apt-get; the last column, the figure that counts,
# is from the app's start to six rows filled. The summary gives its typical value (the median)
# and the worst over the runs; a run not filled within --timeout is the worst of all.

since() { elapsed "$(now)" "$t0"; }
echo "fake weather API: $api_delay ms added to every reply"
printf '%-4s %8s %8s %10s %8s %10s %10s\n' run apt gateway first-pass app six-rows app-to-rows
fill_times=()
for run in $(seq "$measure"); do
    new_root "run$run"
    start_gopher
    prepare_settings
    preseed "cirrovane-gateway cirrovane-gateway/serve boolean true" \
        "cirrovane-gateway cirrovane-gateway/contact string weather@example.org"
    app_pid=""
    t_gateway="" t_pass="" t_app="" t_rows=""
    t0=$(now)
    in_root DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
        $(deb_paths cirrovane-data cirrovane cirrovane-gateway) >"$work/apt.log" 2>&1 &
    apt_pid=$!
    t_apt=""
    rows_started=false
    while [ -z "$t_rows" ]; do
        if [ -z "$t_apt" ] && ! kill -0 "$apt_pid" 2>/dev/null; then
            wait "$apt_pid" || { tail -n 30 "$work/apt.log" >&2; die "apt-get install"; }
            t_apt=$(since)
        fi
        if [ -z "$gateway_pid" ] && grep -q '^cirrovane-gateway.service restart' "$root/run/invoke-rc.log" &&
            [ -L "$root/etc/systemd/system/multi-user.target.wants/cirrovane-gateway.service" ]; then
            start_gateway
            t_gateway=$(since)
        fi
        if [ -n "$gateway_pid" ] && [ -z "$t_pass" ] && grep -Eq 'written [0-9]+' "$work/gateway.log"; then
            t_pass=$(since)
        fi
        if [ -z "$app_pid" ] && { { [ -n "$t_apt" ] && awk -v a="$(since)" -v b="$t_apt" -v d="$app_delay" 'BEGIN { exit !(a >= b + d) }'; } ||
            { $early && [ "$(in_root dpkg-query -W -f='${db:Status-Status}' cirrovane 2>/dev/null)" = installed ]; }; }; then
            start_app
            t_app=$(since)
        fi
        if [ -n "$app_pid" ] && ! $rows_started; then
            /usr/bin/python3 "$here/rows-filled.py" 6 "$timeout" >"$work/rows" 2>&1 &
            rows_pid=$!
            on_exit stop_pid "$rows_pid"
            rows_started=true
        fi
        if $rows_started && ! kill -0 "$rows_pid" 2>/dev/null; then
            if wait "$rows_pid"; then
                t_rows=$(elapsed "$(head -n 1 "$work/rows")" "$t0")
            else
                t_rows="none"
            fi
        fi
        sleep 0.1
    done
    if [ "$t_rows" = none ]; then
        t_fill=none
    else
        t_fill=$(elapsed "$t_rows" "$t_app")
    fi
    # A first pass not seen before the rows filled shows as "-".
    printf '%-4s %8.1f %8s %10s %8.1f %10s %10s\n' "$run" "$t_apt" "${t_gateway:--}" "${t_pass:--}" \
        "$t_app" "$([ "$t_rows" = none ] && echo "not in ${timeout}s" || printf '%.1f' "$t_rows")" \
        "$t_fill"
    [ "$t_rows" = none ] && sed 's/^/     /' "$work/rows" >&2
    fill_times+=("$t_fill")
    stop "$app_pid" "$gateway_pid" "$gopher_pid"
    remove_root
done
not_filled=$(printf '%s\n' "${fill_times[@]}" | grep -c none || true)
printf '%s\n' "${fill_times[@]}" | grep -v none | sort -n | awk -v runs="$measure" -v missed="$not_filled" -v limit="$timeout" -v delay="$api_delay" '
    { t[NR] = $1 }
    END {
        if (!NR) { print "six rows never filled"; exit }
        worst = missed ? sprintf("over %d s (%d run(s) not filled)", limit, missed) : sprintf("%.1f s", t[NR])
        printf "from the app'"'"'s start to six rows filled, %d runs, API %d ms a reply: typical (median) %.1f s, worst %s\n",
            runs, delay, t[int((NR + 1) / 2)], worst
    }'
