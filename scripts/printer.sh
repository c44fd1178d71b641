# Starts a private CUPS daemon with a PDF printer as the default queue, so the
# print tests print for real. Without CUPS the print tests skip.
start_test_printer() {
  PREPWISE_CUPSD_PID=""
  command -v cupsd >/dev/null || return 0
  [ -e /usr/lib/cups/backend/cups-pdf ] || return 0
  if ! lpstat -r 2>/dev/null | grep -q "is running"; then
    cupsd -f &
    PREPWISE_CUPSD_PID=$!
    for _ in $(seq 50); do lpstat -r 2>/dev/null | grep -q "is running" && break; sleep 0.1; done
  fi
  if ! lpstat -p PrepwisePDF >/dev/null 2>&1; then
    lpadmin -p PrepwisePDF -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null || return 0
  fi
  lpadmin -d PrepwisePDF 2>/dev/null || true
  export PREPWISE_TEST_PDF_DIR="${HOME}/PDF"
}

stop_test_printer() {
  if [ -n "${PREPWISE_CUPSD_PID:-}" ]; then
    kill "$PREPWISE_CUPSD_PID" 2>/dev/null || true
    wait "$PREPWISE_CUPSD_PID" 2>/dev/null || true
  fi
}
