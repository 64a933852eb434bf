# shellcheck shell=bash
# A throwaway certificate authority and one server certificate, made afresh
# for every run so that no key outlives it.

# make_test_ca FOLDER HOST...: writes ca.crt, server.crt and server.key.
make_test_ca() {
  local dir=$1
  shift
  local san="DNS:*.tovik.ir" name
  for name in "$@"; do san+=",DNS:$name"; done
  san+=",IP:127.0.0.1,IP:127.0.0.2"

  mkdir -p "$dir"
  # Chained rather than left to errexit, which callers in a condition switch off.
  (
    umask 077
    cd "$dir" &&
      openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -sha256 -days 2 \
        -keyout ca.key -out ca.crt -subj "/CN=Tovik Test CA $(openssl rand -hex 4)" \
        -addext "basicConstraints=critical,CA:TRUE" \
        -addext "keyUsage=critical,keyCertSign,cRLSign" 2>>openssl.log &&
      openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -sha256 \
        -keyout server.key -out server.csr -subj "/CN=app.tovik.ir" 2>>openssl.log &&
      printf '%s\n' \
        "basicConstraints=critical,CA:FALSE" \
        "keyUsage=critical,digitalSignature" \
        "extendedKeyUsage=serverAuth" \
        "subjectAltName=$san" >server.ext &&
      openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -sha256 -days 2 \
        -extfile server.ext -out server.crt 2>>openssl.log &&
      rm -f server.csr server.ext ca.srl ca.key openssl.log &&
      chmod 0644 ca.crt server.crt
  ) || {
    echo "test support: could not make the test CA:" >&2
    cat "$dir/openssl.log" >&2 2>/dev/null
    return 1
  }
}
