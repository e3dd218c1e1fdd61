# A Slurm cluster of one node on this machine, for the Slurm test and the
# Slurm benchmark: munged, slurmctld and slurmd started in the background from
# a minimal configuration in a folder of their own (state, spool, logs), on
# free ports, and stopped by their process ids. Needs root and the Debian
# packages slurm-wlm, slurm-client and munge. Sourced; sets SLURM_CONF.

slurm_daemons=()

# Why this machine cannot start the cluster; nothing when it can.
slurm_cannot_start() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "not root: munged, slurmctld and slurmd are started as root"
    return
  fi
  local program
  for program in munged slurmctld slurmd sbatch squeue scancel sinfo; do
    if ! command -v "$program" >/dev/null; then
      echo "$program is missing: scripts/install-deps installs slurm-wlm, slurm-client and munge"
      return
    fi
  done
}

# A TCP port on the loopback that nothing listens on, other than $1.
slurm_free_port() {
  local port
  for port in $(shuf -i 20000-60000 -n 200); do
    [ "$port" != "${1:-}" ] || continue
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return
    fi
  done
  return 1
}

# slurm_start DIR: starts the cluster with its files in DIR (an empty folder
# whose parents all may be entered by anyone, as munged wants for its socket)
# and returns once its node takes jobs; fails when a daemon ends or after 60 s.
slurm_start() {
  local dir=$1 node=corvane-test
  chmod 711 "$dir"
  mkdir -m 711 "$dir/munge"
  mkdir "$dir/state" "$dir/spool"
  head -c 1024 /dev/urandom >"$dir/munge/munge.key"
  chmod 400 "$dir/munge/munge.key"
  # munged returns once its daemon listens on the socket (or has failed).
  munged --socket="$dir/munge/socket" --key-file="$dir/munge/munge.key" \
    --pid-file="$dir/munge/munged.pid" --seed-file="$dir/munge/seed" \
    --log-file="$dir/munge/munged.log" >/dev/null 2>&1 || {
    echo "munged did not start: $(cat "$dir/munge/munged.log" 2>/dev/null)" >&2
    return 1
  }
  slurm_daemons+=("$(cat "$dir/munge/munged.pid")")

  local controller_port node_port
  controller_port=$(slurm_free_port) && node_port=$(slurm_free_port "$controller_port") || {
    echo "no free port for slurmctld and slurmd" >&2
    return 1
  }
  cat >"$dir/slurm.conf" <<CONF
ClusterName=corvane
SlurmctldHost=localhost
SlurmctldPort=$controller_port
SlurmdPort=$node_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$dir/munge/socket
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/slurmctld.log
SlurmdLogFile=$dir/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MpiDefault=none
ReturnToService=2
NodeName=$node NodeHostname=localhost NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=test Nodes=ALL Default=YES MaxTime=INFINITE State=UP
CONF
  export SLURM_CONF=$dir/slurm.conf
  slurmctld -D -c >/dev/null 2>&1 &
  slurm_daemons+=($!)
  slurmd -D -N "$node" >/dev/null 2>&1 &
  slurm_daemons+=($!)
  slurm_wait 60 slurm_node_idle "$node"
}

slurm_node_idle() {
  [ "$(sinfo -h -n "$1" -o %t 2>/dev/null)" = idle ]
}

# slurm_wait SECONDS COMMAND...: polls the command until it succeeds; fails
# once the seconds have passed or when a daemon has ended. For the states
# that slurmctld and slurmd offer nothing to wait on (a node taking jobs, a
# job array ended): sinfo and squeue only answer when asked. The deadline is
# generous, so a loaded machine only makes the wait longer.
slurm_wait() {
  local deadline=$((SECONDS + $1)) pid
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    for pid in "${slurm_daemons[@]}"; do
      kill -0 "$pid" 2>/dev/null || return 1
    done
    sleep 0.1
  done
}

slurm_job_ended() {
  [ -z "$(squeue -h -j "$1" 2>/dev/null)" ]
}

slurm_queue_empty() {
  [ -z "$(squeue -h 2>/dev/null)" ]
}

# slurm_wait_for_job JOB: waits until no task of the job is pending or
# running; fails after 300 s.
slurm_wait_for_job() {
  slurm_wait 300 slurm_job_ended "$1"
}

# Cancels what is left, then stops the daemons by their process ids.
slurm_stop() {
  if [ -n "${SLURM_CONF:-}" ] && ! slurm_queue_empty; then
    scancel --full --quiet --user=root 2>/dev/null || true
    slurm_wait 30 slurm_queue_empty || true
  fi
  local pid
  for pid in "${slurm_daemons[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  slurm_daemons=()
  return 0
}
