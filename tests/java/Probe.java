/** Runs the native probe, and gives it a method that throws. */
public final class Probe {
    public static void main(String[] arguments) {
        System.load(arguments[0]);
        request();
    }

    static void fail() {
        throw new IllegalStateException("no advertisement");
    }

    private static native void request();
}
