"""What the house's checks share: the faults they found, told, and the exit status."""


def report(faults):
    for fault in faults:
        print(fault)
    print(f'{len(faults)} fault(s)')
    return 1 if faults else 0
