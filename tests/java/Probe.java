/**
 * Runs the native probe, and the game's own requests, on a thread other than the one that loaded
 * the libraries; and gives the probe a method that throws.
 */
public final class Probe {
    public static void main(String[] arguments) throws Exception {
        System.load(arguments[0]);
        System.load(arguments[1]);
        Thread asker = new Thread(() -> {
            request();
            requestThroughTheGame(arguments[1]);
        });
        asker.start();
        asker.join();
    }

    static void fail() {
        throw new IllegalStateException("no advertisement");
    }

    private static native void request();

    private static native void requestThroughTheGame(String library);
}
